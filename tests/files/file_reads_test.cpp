// The readers return what a file holds (comment, records, problems with their lines) without
// touching the tables; special files are refused at once; comments survive a round trip and are
// shared by the records made from one block.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

#include "files/definition_file.h"
#include "files/file_lock.h"
#include "files/meeting_file.h"
#include "files/strategy_files.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace duello {
namespace {

using Kind = ReadProblem::Kind;
using test::TempFolder;

// Builds one strategy as a definition file holds it, with family 1. The closing line is glued
// straight to commentLines, so the caller ends each comment line with CR LF; "\r\n" alone gives
// one blank line. With one comment line the block takes six lines, which the expected line numbers
// count on. The spelling "begining" belongs to the format, so keep it.
std::string Block(const std::string& name, const std::string& definition, const std::string& commentLines) {
    return name + "\r\n 1 \r\n" + definition + "\r\nbegining of comment:\r\n" + commentLines + "end of comment\r\n";
}

const std::string kHead = "definition file type\r\nbegining of comment:\r\nfirst\r\n\r\nthird\r\nend of comment\r\n";

struct DefinitionReadCase {
    const char* label;
    std::string content;
    bool header;
    int commentLines;  // -1: the comment never ends
    std::vector<std::string> names;
    std::vector<std::pair<Kind, int>> problems;  // kind and line
    friend void PrintTo(const DefinitionReadCase& c, std::ostream* os) { *os << c.label; }
};

class DefinitionReads : public ::testing::TestWithParam<DefinitionReadCase> {};

// Reads from a string stream, so a row needs no file on disk.
TEST_P(DefinitionReads, ReturnTheCommentTheRecordsAndTheProblemsWithTheirLines) {
    const DefinitionReadCase& c = GetParam();
    std::istringstream in(c.content);
    const DefinitionFileRead read = ReadDefinitions(in, "f.def");
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.header, c.header);
    // A missing comment has to differ from an empty one: -1 means none was completed, 0 means its
    // opening and closing lines stood next to each other.
    EXPECT_EQ(read.comment ? read.comment->lines : -1, c.commentLines);
    std::vector<std::string> names;
    for (const auto& s : read.strategies) {
        names.push_back(s.Name);
        // The definition format has no population and does not name its own file. The reader
        // therefore leaves 100 and an empty source; the source is filled in when ApplyDefinitions
        // puts the strategies into the table.
        EXPECT_EQ(s.Population, 100);
        EXPECT_EQ(s.SourceFile, "");
    }
    EXPECT_EQ(names, c.names);
    std::vector<std::pair<Kind, int>> problems;
    for (const auto& p : read.problems) problems.emplace_back(p.kind, p.line);
    EXPECT_EQ(problems, c.problems);
    EXPECT_EQ(read.Clean(), c.problems.empty());
}

// The reported line depends on the problem. A file comment that never ends gives the last line
// read, 4 in that row, while a cut strategy gives the line of its name, 13. A wrong header is
// reported but does not stop the reading, so strategy "a" still comes back there.
INSTANTIATE_TEST_SUITE_P(
    Files, DefinitionReads,
    ::testing::Values(
        DefinitionReadCase{
            "two_strategies", kHead + Block("a", "C", "x\r\n") + Block("b", "D", "\r\n"), true, 3, {"a", "b"}, {}},
        DefinitionReadCase{"empty", "", false, -1, {}, {{Kind::kEmpty, 0}, {Kind::kWrongHeader, 1}}},
        DefinitionReadCase{
            "wrong_header_still_read",
            "meeting file type\r\nbegining of comment:\r\nc\r\nend of comment\r\n" + Block("a", "C", "\r\n"),
            false,
            1,
            {"a"},
            {{Kind::kWrongHeader, 1}}},
        DefinitionReadCase{"comment_never_ends",
                           "definition file type\r\nbegining of comment:\r\nc\r\nd\r\n",
                           true,
                           -1,
                           {},
                           {{Kind::kEndsInComment, 4}}},
        // The head takes lines 1-6, "a" lines 7-12, "cut" starts on line 13.
        DefinitionReadCase{"cut_inside_the_second",
                           kHead + Block("a", "C", "\r\n") + "cut\r\n 1 \r\nC\r\nbegining of comment:\r\n",
                           true,
                           3,
                           {"a"},
                           {{Kind::kEndsInStrategy, 13}}},
        DefinitionReadCase{
            "empty_file_comment",
            "definition file type\r\nbegining of comment:\r\nend of comment\r\n" + Block("a", "C", "\r\n"),
            true,
            0,
            {"a"},
            {}}),
    [](const auto& test) { return std::string(test.param.label); });

// Reading and applying are checked one after the other on the same result, so the table can only
// change in the second half.
TEST(DefinitionRead, CommentLinesJoinWithCrLfAndTheRecordsLeaveTheTableAlone) {
    std::istringstream in(kHead + Block("a", "C", "one\r\ntwo\r\n\r\n") + Block("b", "D", "\r\n"));
    const DefinitionFileRead read = ReadDefinitions(in, "f.def");
    ASSERT_TRUE(read.comment);
    EXPECT_EQ(read.comment->text, "first\r\n\r\nthird");
    ASSERT_EQ(read.strategies.size(), 2u);
    // CR LF stands between lines and not after the last. The three lines "one", "two" and a blank
    // one therefore end in a single CR LF after "two", and the lone blank line of "b" becomes an
    // empty string.
    EXPECT_EQ(read.strategies[0].Comment, "one\r\ntwo\r\n");
    EXPECT_EQ(read.strategies[1].Comment, "");

    // Applying is a separate step: replace, append with the duplicate rule, the question.
    World w;
    // Same name as the second strategy read but another definition, so "b" clashes by name and "a"
    // is the one left to append.
    w.StrategyTable.push_back(test::Strategy("b", kPeriodic, "CC"));
    ScriptedUi ui;
    // The two flags ask for appending and for the question. Skipping a duplicate still counts as
    // kComplete; the user learns of it from the message.
    EXPECT_EQ(ApplyDefinitions(w, ui, read, "f.def", true, true), DefinitionUse::kComplete);
    // In the question each CR LF of the comment becomes a lone CR, so the blank line shows as two
    // CRs in a row.
    EXPECT_EQ(ui.Questions(), std::vector<std::string>{"\rfirst\r\rthird\r\r\rDo you want to read these strategies ?"});
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{
                  "Some of new strategies definitions are already in memory, so they have been ignored"});
    ASSERT_EQ(w.StrategyCount(), 2);
    // Appending puts "a" after the strategy already there, which keeps index 0.
    EXPECT_EQ(w.StrategyTable[1].Name, "a");
    EXPECT_EQ(w.StrategyTable[1].SourceFile, "f.def");
}

TEST(DefinitionRead, TheUseSaysHowTheReadWentIntoTheTable) {
    struct Row {
        std::string content;
        std::vector<bool> answers;
        DefinitionUse use;
    };
    std::string many = kHead;
    // Names s0 to s200 and definitions C0 to C200 all differ, so duplicates play no part in this
    // row; what sets it apart from the row read completely is the number of strategies.
    for (int i = 0; i < 201; ++i) many += Block("s" + std::to_string(i), "C" + std::to_string(i), "\r\n");
    // The declined and the complete row hold the same content and differ in the answer alone. A
    // sound file without strategies is kNothingToRead, empty content is kUnreadable, and a cut
    // strategy at the end makes an accepted read kPartial.
    const Row rows[] = {
        {"", {}, DefinitionUse::kUnreadable},
        {"definition file type\r\nbegining of comment:\r\nend of comment\r\n", {}, DefinitionUse::kNothingToRead},
        {kHead + Block("a", "C", "\r\n"), {false}, DefinitionUse::kDeclined},
        {kHead + Block("a", "C", "\r\n"), {true}, DefinitionUse::kComplete},
        {kHead + Block("a", "C", "\r\n") + "cut\r\n", {true}, DefinitionUse::kPartial},
        {many, {true}, DefinitionUse::kPartial},
    };
    for (const Row& row : rows) {
        // The start of the content is enough to tell where a failure lies; the row of 201
        // strategies would flood the output.
        SCOPED_TRACE(row.content.substr(0, 60));
        // A new World for each row, so no strategies carry over from the row before.
        World w;
        ScriptedUi ui;
        ui.answers.assign(row.answers.begin(), row.answers.end());
        std::istringstream in(row.content);
        EXPECT_EQ(ApplyDefinitions(w, ui, ReadDefinitions(in, "f.def"), "", false, true), row.use);
    }
}

TEST(MeetingRead, ReturnsTheParametersAndTheParticipantLines) {
    // Counted in lines, the comment closes on 5, the parameters take 6 to 10, and the participants
    // start on 11, 14 and 17. C has a name and a file but no population, which is the problem
    // expected below.
    std::istringstream in(
        "meeting file type\r\nbegining of comment:\r\nfirst\r\nsecond\r\nend of comment\r\n"
        "250\r\n4\r\n-1\r\n6\r\n2\r\nA\r\na.def\r\n 150 \r\nB\r\n/x/b.def\r\n 7 \r\nC\r\nc.def\r\n");
    const MeetingFileRead read = ReadMeeting(in, "/m/x.met");
    ASSERT_TRUE(read.comment);
    EXPECT_EQ(read.comment->text, "first\r\nsecond");
    EXPECT_TRUE(read.parameters);
    EXPECT_EQ(read.meetingLength, 250);
    // The four payoff lines come in the order R, S, T, P, so S is the second of them and may be
    // negative.
    EXPECT_EQ(read.payoff.S, -1);
    ASSERT_EQ(read.participants.size(), 2u);
    EXPECT_EQ(read.participants[1].name, "B");
    // The path comes back as written. No file of that name is created here: ReadMeeting records
    // the line and leaves opening the file to the loader.
    EXPECT_EQ(read.participants[1].definitionFile, "/x/b.def");
    EXPECT_EQ(read.participants[1].population, 7);
    EXPECT_EQ(read.participants[1].line, 14);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].kind, Kind::kEndsInParticipant);
    EXPECT_EQ(read.problems[0].line, 17);
    EXPECT_EQ(read.problems[0].text,
              "The file /m/x.met ends inside the lines of the participant C; the participants before it were loaded.");
}

// A folder, a device that never ends and a FIFO nobody writes to: each refused at once, as every
// reader meets it (definition file, meeting file, a participant's definition file).
class SpecialFiles : public ::testing::TestWithParam<const char*> {
protected:
    // Gives the path for the current parameter and creates the FIFO when that is the one asked
    // for. GoogleTest's ASSERT macros need a function returning void, hence the EXPECT on mkfifo.
    std::string Special() {
        const std::string kind = GetParam();
        if (kind == "dev_zero") return "/dev/zero";
        if (kind == "folder") return dir.Path();
        const std::string fifo = dir.File("pipe.def");
        // A plain open of a FIFO for reading waits until a writer appears, and none does here, so
        // a reader that simply opened it would hang the test.
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        return fifo;
    }
    // Held by the fixture and not inside Special(), so that the folder and the FIFO still exist
    // when the test uses the path.
    TempFolder dir;
};

TEST_P(SpecialFiles, AreRefusedWithoutBlocking) {
    const std::string path = Special();
    World w;
    // A strategy that must outlive the refused reads. The definition read below is a replacing
    // one, so a table emptied too early would show.
    w.StrategyTable.push_back(test::Strategy("kept", kPeriodic, "C"));
    ScriptedUi ui;
    EXPECT_EQ(ReadDefinitionFile(w, ui, path, "x", false, true), DefinitionUse::kUnreadable);
    EXPECT_EQ(LoadMeetingFile(w, ui, path, true), MeetingLoad::kNotLoaded);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"The file " + path + " cannot be read.",
                                                       "The file " + path + " cannot be read."}));
    ASSERT_EQ(w.StrategyCount(), 1);

    // This meeting file is an ordinary one; the special file is met one step later, as the
    // definition file of its participant. That the table holds a strategy of the same name "kept"
    // does not help the participant.
    const std::string met = dir.Write("m.met",
                                      "meeting file type\r\nbegining of comment:\r\nx\r\nend of comment\r\n"
                                      "100\r\n3\r\n0\r\n5\r\n1\r\nkept\r\n" +
                                          path + "\r\n 100 \r\n");
    ScriptedUi participant;
    // Failing at the very first participant still counts as kPartlyLoaded, because the meeting's
    // own head was read without a problem.
    EXPECT_EQ(LoadMeetingFile(w, participant, met, false), MeetingLoad::kPartlyLoaded);
    EXPECT_EQ(
        participant.Messages(),
        std::vector<std::string>{"The definition file " + path +
                                 " of the participant kept cannot be read; the participants before it were loaded."});
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFiles, ::testing::Values("dev_zero", "fifo", "folder"),
                         [](const auto& test) { return std::string(test.param); });

// Paths are file-system bytes (UTF-8) and messages Windows-1252: a folder named "café" is shown as
// "caf\xE9" by every message naming a file, whichever reader or writer gives it.
TEST(PathsInMessages, AreShownInWindows1252) {
    TempFolder dir;
    // In UTF-8 the accented letter is the two bytes C3 A9, in Windows-1252 the one byte E9. A hex
    // escape swallows all hex digits after it, so in these literals a slash or the closing quote
    // has to follow it.
    const std::string folder = dir.File("caf\xC3\xA9");
    std::filesystem::create_directories(folder);
    const std::string shown = dir.Path() + "/caf\xE9";
    World w;
    ScriptedUi ui;
    ReadDefinitionFile(w, ui, folder + "/none.def", "none.def", false, true);
    // Holds a name and a family but no definition, so the read ends inside the strategy "cut" and
    // its message names the file.
    dir.Write("caf\xC3\xA9/cut.def", kHead + "cut\r\n 1 \r\n");
    ReadDefinitionFile(w, ui, folder + "/cut.def", "cut.def", false, true);
    LoadMeetingFile(w, ui, folder + "/none.met", true);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"The file " + shown + "/none.def cannot be read.",
                                                       "The file " + shown +
                                                           "/cut.def ends inside the strategy cut; the strategies "
                                                           "before it were read.",
                                                       "The file " + shown + "/none.met cannot be read."}));
    // LockRefusal returns its text instead of showing it, so it is compared directly and adds
    // nothing to the messages above.
    EXPECT_EQ(LockRefusal(folder + "/x.def"),
              "The file " + shown + "/x.def is being written by another program; nothing was changed.");
}

// A file read and written back is byte-identical, multi-line comments included.
TEST(CommentRoundTrip, ADefinitionFileComesBackByteForByte) {
    TempFolder dir;
    // Three shapes of comment that are easy to spoil: two lines, blank lines before the text, and
    // a single blank line.
    const std::string original = kHead + Block("a", "C", "one\r\ntwo\r\n") +
                                 Block("b", "D", "\r\n\r\nafter two blank\r\n") + Block("c", "CD", "\r\n");
    dir.Write("orig.def", original);
    World w;
    ScriptedUi ui;
    ReplaceStrategies(w, ui, dir.Path(), "orig.def");
    ASSERT_EQ(w.StrategyCount(), 3);
    // The file's own comment is handed to the save as an argument, so the text here has to repeat
    // the one in kHead for the bytes to match.
    ASSERT_TRUE(SaveStrategies(w, ui, dir.Path(), "back.def", "first\r\n\r\nthird"));
    EXPECT_EQ(TempFolder::Read(dir.File("back.def")), original);
}

TEST(CommentRoundTrip, AMeetingLoadedAndItsStrategiesSavedKeepEveryCommentLine) {
    TempFolder dir;
    const std::string blocks = Block("a", "C", "one\r\ntwo\r\n") + Block("b", "D", "\r\n");
    const std::string defs = dir.Write("defs.def", kHead + blocks);
    const std::string met = dir.Write("m.met",
                                      "meeting file type\r\nbegining of comment:\r\nm\r\nend of comment\r\n"
                                      "100\r\n3\r\n0\r\n5\r\n1\r\na\r\n" +
                                          defs + "\r\n 100 \r\nb\r\n" + defs + "\r\n 100 \r\n");
    World w;
    ScriptedUi ui;
    // The save overwrites the file that the next round loads, so a comment line gained or lost on
    // the way would show in the comparison or grow in the second round.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(LoadMeetingFile(w, ui, met, false), MeetingLoad::kLoaded);
        ASSERT_TRUE(SaveStrategies(w, ui, dir.Path(), "defs.def", "first\r\n\r\nthird"));
        EXPECT_EQ(TempFolder::Read(defs), kHead + blocks) << "round " << round;
    }
}

TEST(SharedComments, ParticipantsNamingOneStrategyShareOneCopyOfItsComment) {
    TempFolder dir;
    const std::string comment(100000, 'x');
    const std::string defs = dir.Write("one.def", kHead + Block("s", "C", comment + "\r\n") + Block("t", "D", "t\r\n"));
    std::string met = "meeting file type\r\nbegining of comment:\r\nm\r\nend of comment\r\n100\r\n3\r\n0\r\n5\r\n1\r\n";
    // Indexes 3, 10, 17, 24 and 31 take "t" and the rest "s", so the two strategies alternate and
    // sharing has to work across participants that are not neighbours.
    for (int i = 0; i < kSelectionCapacity; ++i) met += (i % 7 == 3 ? "t\r\n" : "s\r\n") + defs + "\r\n 10 \r\n";
    World w;
    ScriptedUi ui;
    ASSERT_EQ(LoadMeetingFile(w, ui, dir.Write("m.met", met), false), MeetingLoad::kLoaded);
    ASSERT_EQ(w.SelectionCount(), kSelectionCapacity);
    // Addresses are compared from here on, since equal text would also be found in separate
    // copies.
    const std::string* s = &w.Selection[0].Comment.str();
    const std::string* t = &w.Selection[3].Comment.str();
    EXPECT_EQ(*s, comment);
    EXPECT_EQ(*t, "t");
    for (int i = 0; i < kSelectionCapacity; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(&w.Selection[at].Comment.str(), i % 7 == 3 ? t : s) << i;
        EXPECT_EQ(&w.StrategyTable[at].Comment.str(), i % 7 == 3 ? t : s) << i;
    }
    // With 35 participants, 30 use "s", each once in the selection and once in the table, which
    // makes 60. A handle kept somewhere after the load would raise the count.
    EXPECT_EQ(w.Selection[0].Comment.use_count(), 2 * (kSelectionCapacity - 5));

    // The table's strategies and the selection made from them share too.
    World table;
    ReadDefinitionFile(table, ui, defs, "one.def", false, false);
    ASSERT_EQ(table.StrategyCount(), 2);
    // Copying a record copies its handle on the comment, not the text.
    table.Selection = {table.StrategyTable[0], table.StrategyTable[0]};
    EXPECT_EQ(&table.Selection[1].Comment.str(), &table.StrategyTable[0].Comment.str());
}

// One file read once however the meeting names it: every spelling of its path, a symbolic link and a
// hard link to it give participants sharing one comment object, which separate reads never do (a
// copy of the file, read on its own, is the control).
TEST(SharedComments, OneFileIsReadOnceHoweverItsNameIsSpelt) {
    TempFolder dir;
    const std::string defs = dir.Write("one.def", kHead + Block("s", "C", "the comment\r\n"));
    // The same bytes in a file of its own, so it shows that sharing follows the file's identity
    // and not its content.
    dir.Write("copy.def", TempFolder::Read(defs));
    std::filesystem::create_symlink(defs, dir.File("link.def"));
    std::filesystem::create_symlink("link.def", dir.File("link-to-link.def"));
    std::filesystem::create_hard_link(defs, dir.File("hard.def"));
    // "copy.def" has to stay last: the loop below leaves out the last entry, and back() is taken
    // as the control. Index 7 must stay "link.def" for the final check.
    const std::vector<std::string> spellings = {defs,
                                                "one.def",
                                                "./one.def",
                                                "././one.def",
                                                dir.Path() + "/./one.def",
                                                dir.Path() + "//one.def",
                                                "sub/../one.def",
                                                "link.def",
                                                dir.File("link-to-link.def"),
                                                "hard.def",
                                                "copy.def"};
    // The system resolves "sub/../one.def" through the folder "sub", so that folder has to exist
    // before the meeting is loaded.
    std::filesystem::create_directory(dir.File("sub"));
    std::string met = "meeting file type\r\nbegining of comment:\r\nm\r\nend of comment\r\n100\r\n3\r\n0\r\n5\r\n1\r\n";
    for (const auto& name : spellings) met += "s\r\n" + name + "\r\n 10 \r\n";
    World w;
    ScriptedUi ui;
    ASSERT_EQ(LoadMeetingFile(w, ui, dir.Write("m.met", met), false), MeetingLoad::kLoaded)
        << ::testing::PrintToString(ui.log);
    ASSERT_EQ(w.SelectionCount(), static_cast<int>(spellings.size()));
    const std::string* first = &w.Selection[0].Comment.str();
    EXPECT_EQ(*first, "the comment");
    for (std::size_t i = 0; i + 1 < spellings.size(); ++i)
        EXPECT_EQ(&w.Selection[i].Comment.str(), first) << spellings[i];
    EXPECT_EQ(w.Selection.back().Comment.str(), "the comment");
    EXPECT_NE(&w.Selection.back().Comment.str(), first) << "a copy is another file";
    // Each participant still names the file as its own line led to it: a link stays a link.
    EXPECT_EQ(w.Selection[0].SourceFile, defs);
    EXPECT_EQ(w.Selection[1].SourceFile, defs);
    // The relative name is completed with the meeting's folder, but the link is not replaced by
    // its target, although its content was shared with the target's.
    EXPECT_EQ(w.Selection[7].SourceFile, dir.File("link.def"));
}

}  // namespace
}  // namespace duello
