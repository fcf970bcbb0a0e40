// Lookup, append, replace and delete in the strategy table, and copies into the selection.
#include <gtest/gtest.h>

#include "model/strategy_table.h"
#include "support/fixtures.h"

namespace duello {
namespace {

using test::Strategy;

// Exercises the table of strategies and the selection of participants copied out of it, with a
// fresh World for each test. Entries are addressed by position from 0, and a failed lookup gives
// -1. Appending and copying report a full list by returning false. Deleting a strategy reaches
// into the selection, while replacing one leaves earlier copies alone.
TEST(StrategyTable, LookupIsExactAndFindsTheFirst) {
    World w;
    AppendStrategy(w, Strategy("A", kPeriodic, "C"));
    AppendStrategy(w, Strategy("B", kPeriodic, "D"));
    AppendStrategy(w, Strategy("B", kPeriodic, "CD"));
    EXPECT_EQ(FindByName(w.StrategyTable, "B"), 1);
    EXPECT_EQ(FindByName(w.StrategyTable, "b"), -1);
    EXPECT_EQ(FindByName(w.StrategyTable, "C"), -1);
}

TEST(StrategyTable, SameStrategyIgnoresCommentAndSource) {
    auto a = Strategy("A", kReactive11, "CCDCD");
    auto b = a;
    b.Name = "B";
    b.Comment = "other";
    b.SourceFile = "x.def";
    EXPECT_TRUE(SameStrategy(a, b));
    b.Family = kPeriodic;
    EXPECT_FALSE(SameStrategy(a, b));
}

TEST(StrategyTable, AppendRefusesThe201st) {
    World w;
    // The definitions are all the same, so equal strategies under different names must be accepted
    // up to the capacity.
    for (int i = 0; i < kStrategyCapacity; ++i) ASSERT_TRUE(AppendStrategy(w, Strategy(std::to_string(i), 1, "C")));
    EXPECT_FALSE(AppendStrategy(w, Strategy("extra", 1, "C")));
    EXPECT_EQ(w.StrategyCount(), kStrategyCapacity);
}

TEST(StrategyTable, DeleteClosesTheGapAndRemovesTheParticipants) {
    World w;
    for (const char* n : {"A", "B", "C"}) AppendStrategy(w, Strategy(n, kPeriodic, n));
    // The selection becomes B, A, B, so the deletion must remove participants on both sides of the
    // one that stays.
    CopyToSelection(w, 1);
    CopyToSelection(w, 0);
    CopyToSelection(w, 1);
    DeleteStrategy(w, 1);
    ASSERT_EQ(w.StrategyCount(), 2);
    EXPECT_EQ(w.StrategyTable[1].Name, "C");
    ASSERT_EQ(w.SelectionCount(), 1);
    EXPECT_EQ(w.Selection[0].Name, "A");
}

TEST(StrategyTable, SelectionCopiesAreIndependent) {
    World w;
    AppendStrategy(w, Strategy("A", kPeriodic, "C"));
    ASSERT_TRUE(CopyToSelection(w, 0));
    // Independence is checked both ways: first the copy changes, then the original is changed and
    // replaced.
    w.Selection[0].Population = 150;
    EXPECT_EQ(w.StrategyTable[0].Population, 100);
    w.StrategyTable[0].Population = 20;
    ReplaceStrategy(w, 0, Strategy("A", kPeriodic, "D"));
    EXPECT_EQ(w.Selection[0].Population, 150);
    EXPECT_EQ(w.Selection[0].Definition, "C");
}

TEST(StrategyTable, SelectionHoldsThirtyFive) {
    World w;
    AppendStrategy(w, Strategy("A", kPeriodic, "C"));
    // The same strategy may take part many times; no copy is refused before the selection is full.
    for (int i = 0; i < kSelectionCapacity; ++i) ASSERT_TRUE(CopyToSelection(w, 0));
    EXPECT_FALSE(CopyToSelection(w, 0));
    RemoveParticipant(w, 0);
    EXPECT_EQ(w.SelectionCount(), kSelectionCapacity - 1);
}

}  // namespace
}  // namespace duello
