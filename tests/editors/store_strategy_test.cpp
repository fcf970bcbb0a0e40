// StoreStrategy: the two clash rules, the overwrite questions and their answers, the full table.
#include <gtest/gtest.h>

#include "editors/store_strategy.h"
#include "support/fixtures.h"

namespace duello {
namespace {

using test::Strategy;

// One row of a strategy table, used both for the table a case starts from and for the table it
// expects afterwards. The comment is left out because the test sets it itself: a starting row and
// the stored row may agree in name, family and definition, and only fresh then tells them apart.
struct Entry {
    std::string name;
    int16_t family;
    std::string definition;
    bool fresh = false;  ///< expected to be the stored record itself, comment included
};

// The stored record as an expected table entry.
Entry New(Entry e) {
    // Works on its own copy, so the same constant can serve as a starting row and, marked, as the
    // stored row of one case.
    e.fresh = true;
    return e;
}

// The cases below fill these fields by position, so a field that is added or moved here has to be
// added or moved in each of them too.
struct StoreCase {
    const char* label;
    std::vector<Entry> table;
    Entry stored;
    // Scripted replies to the overwrite questions, true for yes, in the order the questions come.
    std::deque<bool> answers;
    std::vector<std::string> questionsAbout;  ///< names the questions give, in order
    std::vector<Entry> expected;
    StoreOutcome outcome;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StoreCase& c) { return os << c.label; }

class StoreStrategyCases : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreStrategyCases, AsksReplacesOrAppends) {
    const StoreCase& c = GetParam();
    World w;
    for (const auto& e : c.table) w.StrategyTable.push_back(Strategy(e.name, e.family, e.definition));
    ScriptedUi ui;
    ui.answers = c.answers;
    StrategyRecord record = Strategy(c.stored.name, c.stored.family, c.stored.definition);
    // Marks the record being stored. In the two SameStrategyTwice cases the new B equals the old
    // one in name, family and definition, so this comment is the only sign of whether the entry
    // was replaced.
    record.Comment = "new comment";

    EXPECT_EQ(StoreStrategy(w, ui, record), c.outcome);

    std::vector<std::string> expectedQuestions;
    // The whole text is compared, so both the wording and the number and order of the questions
    // are fixed here.
    for (const auto& n : c.questionsAbout) expectedQuestions.push_back("Do you want to overwrite the strategy " + n);
    EXPECT_EQ(ui.Questions(), expectedQuestions);
    for (const auto& e : ui.log) EXPECT_EQ(e.title, e.question ? "Error" : "DUELLO");
    // No case fills the table to its capacity, so storing, replacing and declining must all pass
    // without a message.
    EXPECT_TRUE(ui.Messages().empty());
    // This has to stop the test on a mismatch, because the loop below indexes the table by the
    // expected size and would read past the end of a shorter one.
    ASSERT_EQ(w.StrategyCount(), static_cast<int>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const StrategyRecord& got = w.StrategyTable[i];
        EXPECT_EQ(got.Name, c.expected[i].name) << "entry " << i;
        EXPECT_EQ(got.Family, c.expected[i].family) << "entry " << i;
        EXPECT_EQ(got.Definition, c.expected[i].definition) << "entry " << i;
        EXPECT_EQ(got.Comment, c.expected[i].fresh ? "new comment" : "") << "entry " << i;
    }
}

// The three never clash with one another: A and B share a family but neither name nor definition,
// and C differs in all three. A clash in a case therefore comes from the record it stores or from
// an entry it spells out.
const Entry A{"A", kPeriodic, "CD"};
const Entry B{"B", kPeriodic, "DC"};
const Entry C{"C", kReactive11, "CCDCD"};

// Together the cases fix these rules. Each entry of the same name asks, whatever its definition.
// An entry of the same family and definition but another name asks only if nothing has asked
// before it. Any yes gives Replaced, only noes give Declined, and no question at all gives
// Appended. Traced for B with "CD" against A "CD", C, B "DC": entry 0 clashes by definition and
// asks about A, entry 2 clashes by name and asks about B, so two yeses leave B "CD" in both
// places.
INSTANTIATE_TEST_SUITE_P(
    Clashes, StoreStrategyCases,
    ::testing::Values(
        StoreCase{"NewStrategyIsAppended", {A, B}, C, {}, {}, {A, B, New(C)}, StoreOutcome::Appended},
        StoreCase{"IntoAnEmptyTable", {}, A, {}, {}, {New(A)}, StoreOutcome::Appended},
        StoreCase{
            "SameStrategyTwiceYesReplacesInPlace", {A, B, C}, B, {true}, {"B"}, {A, New(B), C}, StoreOutcome::Replaced},
        StoreCase{"SameStrategyTwiceNoKeepsTheOld", {A, B}, B, {false}, {"B"}, {A, B}, StoreOutcome::Declined},
        StoreCase{"SameDefinitionNewNameYesRenamesInPlace",
                  {A, C},
                  {"B", kPeriodic, "CD"},
                  {true},
                  {"A"},
                  {New({"B", kPeriodic, "CD"}), C},
                  StoreOutcome::Replaced},
        StoreCase{"SameDefinitionNewNameNoStoresNothing",
                  {A, C},
                  {"B", kPeriodic, "CD"},
                  {false},
                  {"A"},
                  {A, C},
                  StoreOutcome::Declined},
        StoreCase{"DefinitionAndNameClashYesToBothGivesTwinEntries",
                  {A, C, B},
                  {"B", kPeriodic, "CD"},
                  {true, true},
                  {"A", "B"},
                  {New({"B", kPeriodic, "CD"}), C, New({"B", kPeriodic, "CD"})},
                  StoreOutcome::Replaced},
        StoreCase{"DefinitionAndNameClashNoThenYes",
                  {A, C, B},
                  {"B", kPeriodic, "CD"},
                  {false, true},
                  {"A", "B"},
                  {A, C, New({"B", kPeriodic, "CD"})},
                  StoreOutcome::Replaced},
        StoreCase{"DefinitionAndNameClashNoToBoth",
                  {A, C, B},
                  {"B", kPeriodic, "CD"},
                  {false, false},
                  {"A", "B"},
                  {A, C, B},
                  StoreOutcome::Declined},
        StoreCase{"OnlyTheFirstDefinitionClashAsks",
                  {A, {"A2", kPeriodic, "CD"}},
                  {"N", kPeriodic, "CD"},
                  {false},
                  {"A"},
                  {A, {"A2", kPeriodic, "CD"}},
                  StoreOutcome::Declined},
        StoreCase{"NameClashFirstSilencesTheDefinitionClash",
                  {{"N", kPeriodic, "DD"}, A},
                  {"N", kPeriodic, "CD"},
                  {false},
                  {"N"},
                  {{"N", kPeriodic, "DD"}, A},
                  StoreOutcome::Declined},
        StoreCase{"EveryEntryOfTheNameAsks",
                  {A, {"A", kPeriodic, "DD"}},
                  {"A", kPeriodic, "CCD"},
                  {false, false},
                  {"A", "A"},
                  {A, {"A", kPeriodic, "DD"}},
                  StoreOutcome::Declined},
        StoreCase{"SameDefinitionOtherFamilyIsNoClash",
                  {A},
                  {"X", kReactive11, "CD"},
                  {},
                  {},
                  {A, New({"X", kReactive11, "CD"})},
                  StoreOutcome::Appended},
        StoreCase{"NamesDifferingInCaseDoNotClash",
                  {A},
                  {"a", kPeriodic, "D"},
                  {},
                  {},
                  {A, New({"a", kPeriodic, "D"})},
                  StoreOutcome::Appended},
        StoreCase{"DefinitionsDifferingInCaseDoNotClash",
                  {A},
                  {"X", kPeriodic, "cd"},
                  {},
                  {},
                  {A, New({"X", kPeriodic, "cd"})},
                  StoreOutcome::Appended}),
    [](const auto& test) { return std::string(test.param.label); });

// A table filled to kStrategyCapacity. GoogleTest builds a new fixture for each test, so a
// replacement made in one does not reach the next.
class FullTable : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kStrategyCapacity; ++i) {
            // Lengths run from 1 to 10 and the index is appended, which keeps every definition
            // distinct: entry 7 is s7 with "CCCCCCCC7", entry 17 is s17 with "CCCCCCCC17". No
            // entry can then clash by definition with what the tests store.
            const auto length = static_cast<std::size_t>(1 + i % 10);
            w.StrategyTable.push_back(
                Strategy("s" + std::to_string(i), kPeriodic, std::string(length, 'C') + std::to_string(i)));
        }
    }
    World w;
    ScriptedUi ui;
};

TEST_F(FullTable, The201stIsRefusedWithAMessageAndTheTableUnchanged) {
    // A copy taken before the call, so that the whole table can be compared and not just its size.
    const auto before = w.StrategyTable;
    EXPECT_EQ(StoreStrategy(w, ui, Strategy("extra", kPeriodic, "D")), StoreOutcome::TableFull);
    EXPECT_EQ(w.StrategyTable, before);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("full"), std::string::npos);
    EXPECT_NE(ui.Messages()[0].find("extra"), std::string::npos);
    EXPECT_TRUE(ui.Questions().empty());
}

// Replacing needs no free place, so the capacity must not matter here. The name clash holds
// although the family changes from periodic to reactive. No answer is queued, so the test relies
// on ScriptedUi saying yes by itself.
TEST_F(FullTable, AReplacementStillWorks) {
    EXPECT_EQ(StoreStrategy(w, ui, Strategy("s7", kReactive11, "CCDCD")), StoreOutcome::Replaced);
    EXPECT_EQ(w.StrategyCount(), kStrategyCapacity);
    EXPECT_EQ(w.StrategyTable[7].Definition, "CCDCD");
    EXPECT_TRUE(ui.Messages().empty());
}

// The selection holds a record of its own, made from the table's entry before the store, so
// overwriting A in the table must not reach it.
TEST(StoreStrategy, LeavesTheSelectionAlone) {
    World w;
    w.StrategyTable.push_back(Strategy("A", kPeriodic, "C"));
    w.Selection.push_back(w.StrategyTable[0]);
    w.Selection[0].Population = 40;
    ScriptedUi ui;
    StoreStrategy(w, ui, Strategy("A", kPeriodic, "D"));
    EXPECT_EQ(w.Selection[0].Definition, "C");
    EXPECT_EQ(w.Selection[0].Population, 40);
    // Shows that the replacement did take place; without this the two checks above would also pass
    // if nothing had been stored.
    EXPECT_EQ(w.StrategyTable[0].Definition, "D");
}

}  // namespace
}  // namespace duello
