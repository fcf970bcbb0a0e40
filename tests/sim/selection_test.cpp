// Composing the selection: Add and Add all within the capacity, the participant lines.
#include <gtest/gtest.h>

#include "sim/selection.h"
#include "support/fixtures.h"

namespace duello {
namespace {

// Checks how table entries become participants and how a participant line is written and read
// back. AddParticipant and AddAllParticipants copy records from StrategyTable to the end of
// Selection, up to 35, and report through the ui when there is no room. ParticipantLine puts
// population and name into one text, and PopulationExcerpt takes the front of such a text again.
// Table indexes count from 0 while the names count from 1, so index 1 is s2.
World TableOf(int n) {
    World w;
    for (int i = 0; i < n; ++i) w.StrategyTable.push_back(test::Strategy("s" + std::to_string(i + 1), kPeriodic, "C"));
    return w;
}

TEST(AddParticipant, CopiesTheEntryEvenTwice) {
    World w = TableOf(3);
    ScriptedUi ui;
    EXPECT_TRUE(AddParticipant(w, ui, 1));
    EXPECT_TRUE(AddParticipant(w, ui, 1));
    ASSERT_EQ(w.SelectionCount(), 2);
    EXPECT_EQ(w.Selection[0], w.StrategyTable[1]);
    EXPECT_EQ(w.Selection[1], w.StrategyTable[1]);
    // A copy: a later change of the table does not reach the participant.
    w.StrategyTable[1].Definition = "D";
    EXPECT_EQ(w.Selection[0].Definition, "C");
    EXPECT_TRUE(ui.log.empty());
}

TEST(AddParticipant, NoLineChosenAddsNothing) {
    World w = TableOf(3);
    ScriptedUi ui;
    EXPECT_FALSE(AddParticipant(w, ui, -1));
    // With three rows the valid indexes are 0 to 2, so 3 is just past the end. Both refusals are
    // silent.
    EXPECT_FALSE(AddParticipant(w, ui, 3));
    EXPECT_EQ(w.SelectionCount(), 0);
    EXPECT_TRUE(ui.log.empty());
}

TEST(AddParticipant, FullSelectionShowsTheMessageEvenWithoutAChosenLine) {
    World w = TableOf(35);
    ScriptedUi ui;
    EXPECT_EQ(AddAllParticipants(w, ui), 35);
    EXPECT_TRUE(ui.log.empty());
    EXPECT_FALSE(AddParticipant(w, ui, 0));
    // Capacity is tested before the index: a full selection reports itself even for -1, which is
    // ignored silently while there is room.
    EXPECT_FALSE(AddParticipant(w, ui, -1));
    EXPECT_EQ(w.SelectionCount(), 35);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{kTooManySelected, kTooManySelected}));
}

struct AddAllCase {
    const char* name;
    int tableSize;
    int alreadySelected;
    int added;
    int messages;
};

class AddAll : public testing::TestWithParam<AddAllCase> {};

// The selection is first filled with strategies of another definition, so the names that follow
// show where the new entries begin.
TEST_P(AddAll, FillsUpToTheCapacityAndWarnsOnce) {
    const AddAllCase& c = GetParam();
    World w = TableOf(c.tableSize);
    for (int i = 0; i < c.alreadySelected; ++i) w.Selection.push_back(test::Periodic("D"));
    ScriptedUi ui;
    EXPECT_EQ(AddAllParticipants(w, ui), c.added);
    EXPECT_EQ(w.SelectionCount(), c.alreadySelected + c.added);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>(static_cast<std::size_t>(c.messages), kTooManySelected));
    // The participants already selected stay first; the new ones follow in table order.
    for (int i = 0; i < c.added; ++i)
        EXPECT_EQ(w.Selection[static_cast<std::size_t>(c.alreadySelected + i)].Name, "s" + std::to_string(i + 1));
}

// The message depends on an entry being left out, not on the selection being full: 35 into an
// empty selection fit without one, and an empty table gives none even when all 35 places are
// taken. With 33 taken, two of five go in and one message covers the other three.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AddAll,
    testing::Values(AddAllCase{"FortyIntoEmpty", 40, 0, 35, 1}, AddAllCase{"ExactlyThirtyFive", 35, 0, 35, 0},
                    AddAllCase{"ThreeAddedTwice", 3, 3, 3, 0}, AddAllCase{"AlreadyFull", 5, 35, 0, 1},
                    AddAllCase{"EmptyTableWhenFull", 0, 35, 0, 0}, AddAllCase{"RoomForTwo", 5, 33, 2, 1}),
    [](const testing::TestParamInfo<AddAllCase>& test) { return std::string(test.param.name); });

TEST(ParticipantLine, PopulationBlanksName) {
    StrategyRecord r = test::Strategy("tit for tat", kReactive11, "CCDCD");
    r.Population = 150;
    // The two separators differ by one blank, four when a line is appended and three when the list
    // is rebuilt, so code that reads the lines must accept both.
    EXPECT_EQ(ParticipantLine(r, kAppendedSeparator), "150    tit for tat");
    EXPECT_EQ(ParticipantLine(r, kRebuiltSeparator), "150   tit for tat");
    r.Population = 0;
    EXPECT_EQ(ParticipantLine(r, kRebuiltSeparator), "0   tit for tat");
}

struct ExcerptCase {
    const char* label;
    const char* line;
    const char* excerpt;
};

class Excerpt : public testing::TestWithParam<ExcerptCase> {};

TEST_P(Excerpt, FirstFourCharactersOrTheWholeNumber) {
    EXPECT_EQ(PopulationExcerpt(GetParam().line), GetParam().excerpt);
}

// The excerpt is four characters long, blanks included, so both separators give the same text for
// 150. A longer number is kept whole, as 12345 shows, and a shorter line is returned as it is.
INSTANTIATE_TEST_SUITE_P(Lines, Excerpt,
                         testing::Values(ExcerptCase{"three_digits_four_blanks", "150    name", "150 "},
                                         ExcerptCase{"three_digits_three_blanks", "150   name", "150 "},
                                         ExcerptCase{"one_digit", "5   name", "5   "},
                                         ExcerptCase{"four_digits", "1000   name", "1000"},
                                         ExcerptCase{"five_digits", "12345   name", "12345"},
                                         ExcerptCase{"negative", "-5   x", "-5  "},
                                         ExcerptCase{"number_alone", "12", "12"}, ExcerptCase{"empty", "", ""}),
                         [](const testing::TestParamInfo<ExcerptCase>& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace duello
