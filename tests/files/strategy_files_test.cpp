// The load and save commands of strategy files: round trips, name rules, comment checks, failed saves.
#include <gtest/gtest.h>

#include "files/file_names.h"
#include "files/strategy_files.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace duello {
namespace {

using test::Strategy;
using test::TempFolder;

// Runs the save, replace and add commands on a temporary folder with a scripted user interface,
// then checks the bytes on disk, the messages shown and the World left behind. The fixture gives
// each test a fresh folder and the same table of three strategies, and the parameterised suites
// derive from it to run one check over many inputs. Refused and failed saves are compared with a
// copy of the World taken beforehand, since a save that does not go through must leave both the
// folder and the table as they were.
StrategyRecord WithComment(StrategyRecord r, std::string comment, int16_t population = 100) {
    r.Comment = std::move(comment);
    r.Population = population;
    return r;
}

// The three strategies differ in family, definition and comment, so that a field lost or swapped
// between records shows up in the round trip.
class StrategyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The name with \xE9 is split into two literals because a hex escape takes in every hex
        // digit after it: written in one piece, the c of "chant" would become part of the escape.
        // The populations 150 and 7 differ from the 100 that strategies get on reading.
        w.StrategyTable = {WithComment(Strategy("tit for tat", kReactive11, "CCDCD"), "copies the other", 150),
                           WithComment(Strategy("m\xE9"
                                                "chant",
                                                kPeriodic, "D"),
                                       "always defects", 7),
                           WithComment(Strategy("gradual", kGradual, "C1_2_1"), "punishes more and more")};
    }
    TempFolder dir;
    World w;
    ScriptedUi ui;
};

TEST_F(StrategyFiles, ThreeStrategiesComeBackThroughReplace) {
    // Four letters without an extension are the shortest such name accepted, and ".DEF" is
    // appended to them.
    ASSERT_TRUE(SaveStrategies(w, ui, dir.Path(), "abcd", "three of them"));
    EXPECT_TRUE(ui.log.empty());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"abcd.DEF"});

    // A second World and a second user interface make sure that what is compared came from the
    // file and not from the saved table.
    World back;
    back.Selection.push_back(Strategy("kept", kPeriodic, "C"));
    ScriptedUi backUi;
    ReplaceStrategies(back, backUi, dir.Path(), "abcd.DEF");
    // An assertion that stops the test, because the loop below indexes three records.
    ASSERT_EQ(back.StrategyCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& saved = w.StrategyTable[static_cast<std::size_t>(i)];
        const auto& read = back.StrategyTable[static_cast<std::size_t>(i)];
        EXPECT_EQ(read.Name, saved.Name);
        EXPECT_EQ(read.Family, saved.Family);
        EXPECT_EQ(read.Definition, saved.Definition);
        EXPECT_EQ(read.Comment, saved.Comment);
        // The file holds name, family, definition and comment but no population, so the saved 150
        // and 7 come back as 100.
        EXPECT_EQ(read.Population, 100);
        // Replace records the file name as it was passed in, whereas a save records the full path.
        EXPECT_EQ(read.SourceFile, "abcd.DEF");
    }
    // The question quotes the comment of the file, so it can only be asked once the header has
    // been read.
    EXPECT_EQ(backUi.Questions(),
              std::vector<std::string>{"\rthree of them\r\r\rDo you want to read these strategies ?"});
    // Replace exchanges the table alone; strategies already selected stay.
    ASSERT_EQ(back.SelectionCount(), 1);
    EXPECT_EQ(back.Selection[0].Name, "kept");
}

TEST_F(StrategyFiles, WritesTheFormatByteForByte) {
    // Only "tit for tat" is kept, which leaves a file short enough to spell out.
    w.StrategyTable.resize(1);
    w.StrategyTable[0].Comment = "ab\r\ncd";
    ASSERT_TRUE(SaveStrategies(w, ui, dir.Path(), "one.def", "first\r\nsecond"));
    // The family number is written with a space on both sides, " 2 ", while other tests here read
    // a bare "1". The spelling of the markers belongs to the format, so changing it on one side
    // breaks existing files.
    EXPECT_EQ(TempFolder::Read(dir.File("one.def")),
              "definition file type\r\nbegining of comment:\r\nfirst\r\nsecond\r\nend of comment\r\n"
              "tit for tat\r\n 2 \r\nCCDCD\r\nbegining of comment:\r\nab\r\ncd\r\nend of comment\r\n");

    // The two comment lines read back as two.
    World back;
    ReplaceStrategies(back, ui, dir.Path(), "one.def");
    ASSERT_EQ(back.StrategyCount(), 1);
    EXPECT_EQ(back.StrategyTable[0].Comment, "ab\r\ncd");
}

TEST_F(StrategyFiles, AnEmptyTableWritesTheFourHeaderLines) {
    // An empty comment still takes one empty line between its markers, which makes four lines and
    // not three.
    w.StrategyTable.clear();
    ASSERT_TRUE(SaveStrategies(w, ui, dir.Path(), "none", ""));
    EXPECT_EQ(TempFolder::Read(dir.File("none.DEF")),
              "definition file type\r\nbegining of comment:\r\n\r\nend of comment\r\n");
}

TEST_F(StrategyFiles, SavingSetsSourceFileInTheTableAndTheSelection) {
    // The first entry is a copy of a table strategy and must follow it to the new file; the second
    // was not saved, so its source must stay.
    w.Selection = {w.StrategyTable[2], Strategy("not in the table", kPeriodic, "C")};
    w.Selection[1].SourceFile = "elsewhere.def";
    // The trailing separator must not be doubled in the recorded path.
    const std::string folderWithSeparator = dir.Path() + "/";
    ASSERT_TRUE(SaveStrategies(w, ui, folderWithSeparator, "mine.def", "x"));
    const std::string path = dir.File("mine.def");
    for (const auto& s : w.StrategyTable) EXPECT_EQ(s.SourceFile, path);
    EXPECT_EQ(w.Selection[0].SourceFile, path);
    EXPECT_EQ(w.Selection[1].SourceFile, "elsewhere.def");
}

// The length limits depend on the extension: "abc" is too short where "abcd" passes, and "ab.def"
// is too short where "one.def" passes. "a.def.txt" has nine characters like "abcdefghi", yet gets
// the message about the extension.
struct RefusedName {
    const char* label;
    const char* typed;
    const char* message;
};
// Googletest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one of the fixture.
class RefusedNames : public StrategyFiles, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNames, ShowTheirMessageAndWriteNothing) {
    const auto before = w;
    EXPECT_FALSE(SaveStrategies(w, ui, dir.Path(), GetParam().typed, "x"));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_EQ(w.StrategyTable, before.StrategyTable);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedNames,
                         ::testing::Values(RefusedName{"three_letters", "abc", kNameTooShort},
                                           RefusedName{"nine_letters", "abcdefghi", kNameTooLong},
                                           RefusedName{"two_letters_dot_def", "ab.def", kNameTooShort},
                                           RefusedName{"thirteen_characters", "abcdefghi.def", kNameTooLong},
                                           RefusedName{"def_in_the_middle", "a.def.txt", kNeedsDefExtension}),
                         [](const auto& test) { return std::string(test.param.label); });

struct CommentCase {
    const char* label;
    const char* fileComment;
    const char* strategyComment;
    const char* refusalStart;  // null when the save goes through
};
void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.label; }

class CommentMarkers : public StrategyFiles, public ::testing::WithParamInterface<CommentCase> {};

// A comment is refused when one whole line of it equals the marker, because a reader would end the
// block there. The marker inside a longer line, or followed by a space, does no harm. A bare line
// feed also separates lines, so "a\nend of comment" is refused.
TEST_P(CommentMarkers, ALineEndingTheBlockIsRefused) {
    // Record 1 is the one whose accented name the refusal must quote.
    w.StrategyTable[1].Comment = GetParam().strategyComment;
    const bool saved = SaveStrategies(w, ui, dir.Path(), "cmts", GetParam().fileComment);
    if (!GetParam().refusalStart) {
        EXPECT_TRUE(saved);
        EXPECT_TRUE(ui.log.empty());
        World back;
        ReplaceStrategies(back, ui, dir.Path(), "cmts.DEF");
        EXPECT_EQ(back.StrategyCount(), 3);
        return;
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.Messages().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(ui.Messages()[0].rfind(GetParam().refusalStart, 0), 0u) << ui.Messages()[0];
    EXPECT_NE(ui.Messages()[0].find("\"end of comment\""), std::string::npos);
    EXPECT_TRUE(dir.Entries().empty());
    // A refused save must not record a source file either.
    EXPECT_TRUE(w.StrategyTable[0].SourceFile.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CommentMarkers,
    ::testing::Values(CommentCase{"file_comment", "one\r\nend of comment\r\ntwo", "", "The comment of the file holds"},
                      CommentCase{"file_comment_alone", "end of comment", "", "The comment of the file holds"},
                      CommentCase{"strategy_comment", "x", "end of comment\r\nmore",
                                  "The comment of the strategy m\xE9"
                                  "chant holds"},
                      CommentCase{"lf_line_break", "x", "a\nend of comment", "The comment of the strategy"},
                      CommentCase{"marker_within_a_line", "the end of comment is near", "end of comment ", nullptr}),
    [](const auto& test) { return std::string(test.param.label); });

struct FailedSave {
    const char* label;
    // The write fails once this many bytes are exceeded; the largest size_t means no simulated
    // failure. At 40 the failure falls inside the second header line, as the first two take 22
    // bytes each.
    std::size_t failAfterBytes;
    const char* subfolder;  // a folder that does not exist, or empty
};
void PrintTo(const FailedSave& c, std::ostream* os) { *os << c.label; }

class FailedSaves : public StrategyFiles, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaves, KeepTheOldFileAndChangeNothing) {
    const std::string old = "definition file type\r\nbegining of comment:\r\nold\r\nend of comment\r\n";
    dir.Write("keep.DEF", old);
    // For the missing folder the old file lies one level up, and the message must name the path
    // that was asked for.
    const std::string folder = *GetParam().subfolder ? dir.File(GetParam().subfolder) : dir.Path();
    const auto before = w;
    SaveOptions options;
    options.failAfterBytes = GetParam().failAfterBytes;
    EXPECT_FALSE(SaveStrategies(w, ui, folder, "keep", "new", options));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find(folder + "/keep.DEF"), std::string::npos) << ui.Messages()[0];
    EXPECT_EQ(TempFolder::Read(dir.File("keep.DEF")), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.DEF"});  // no temporary file left
    EXPECT_EQ(w.StrategyTable, before.StrategyTable);
}

INSTANTIATE_TEST_SUITE_P(Files, FailedSaves,
                         ::testing::Values(FailedSave{"disk_full_midway", 40, ""},
                                           FailedSave{"disk_full_at_once", 0, ""},
                                           FailedSave{"missing_folder", static_cast<std::size_t>(-1), "nowhere"}),
                         [](const auto& test) { return std::string(test.param.label); });

// The parameters are reset when no file is chosen, when the question is declined, when the file is
// missing and when the reading succeeds. Only the last case changes the table, from three
// strategies to one.
TEST_F(StrategyFiles, ReplaceResetsTheMeetingParametersWhateverTheReadingGives) {
    dir.Write("ok.def",
              "definition file type\r\nbegining of comment:\r\nc\r\nend of comment\r\n"
              "a\r\n1\r\nC\r\nbegining of comment:\r\n\r\nend of comment\r\n");
    struct Case {
        const char* fileName;
        bool answer;
        int count;  // strategies in the table afterwards
    };
    for (const Case c :
         {Case{"", true, 3}, Case{"ok.def", false, 3}, Case{"missing.def", true, 3}, Case{"ok.def", true, 1}}) {
        SCOPED_TRACE(c.fileName);
        World x = w;
        // Starting values that all differ from the reset ones, so that an untouched parameter is
        // noticed. The reset length is 1000, not the 100 of a fresh World.
        x.MeetingLength = 50;
        x.Payoff = {1, 2, 3, 4};
        x.ResultsValid = true;
        x.Selection = {w.StrategyTable[0]};
        ScriptedUi answers;
        answers.answers = {c.answer};
        ReplaceStrategies(x, answers, dir.Path(), c.fileName);
        EXPECT_EQ(x.StrategyCount(), c.count);
        EXPECT_EQ(x.MeetingLength, 1000);
        EXPECT_EQ(x.Payoff.R, 3);
        EXPECT_EQ(x.Payoff.S, 0);
        EXPECT_EQ(x.Payoff.T, 5);
        EXPECT_EQ(x.Payoff.P, 1);
        EXPECT_FALSE(x.ResultsValid);
        EXPECT_EQ(x.SelectionCount(), 1);
    }
}

TEST_F(StrategyFiles, AddAppendsWithAnEmptySourceFile) {
    dir.Write("more.def",
              "definition file type\r\nbegining of comment:\r\nc\r\nend of comment\r\n"
              "new one\r\n1\r\nCDD\r\nbegining of comment:\r\n\r\nend of comment\r\n");
    AddStrategies(w, ui, dir.Path(), "more.def");
    ASSERT_EQ(w.StrategyCount(), 4);
    EXPECT_EQ(w.StrategyTable[3].Name, "new one");
    // Added strategies carry no source file, while Replace stores the file name.
    EXPECT_EQ(w.StrategyTable[3].SourceFile, "");
    EXPECT_EQ(w.MeetingLength, 100);  // Add leaves the parameters alone

    ScriptedUi quiet;
    AddStrategies(w, quiet, dir.Path(), "");  // no file chosen
    EXPECT_EQ(w.StrategyCount(), 4);
    EXPECT_TRUE(quiet.log.empty());
}

}  // namespace
}  // namespace duello
