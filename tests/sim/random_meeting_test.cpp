// Random strategies and the composition of random meetings.
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

#include "model/text_number.h"
#include "sim/random_meeting.h"
#include "support/fixtures.h"
#include "support/scripted_draws.h"

namespace duello {
namespace {

using test::Strategy;

// Checks two steps that share one World: MakeRandomStrategy, which writes a random definition into
// a record, and ComposeRandomMeeting, which fills Selection from StrategyTable or from newly made
// strategies. The settings in w.RandomMeeting and the state of w.Rng have to be in place before
// the call, since they decide what is drawn. Exact outcomes come from scripted draws, frequencies
// from a fixed seed with a tolerance, so a change in the number or order of draws shows up in the
// scripted tests first. Refused compositions must leave the old selection standing.
struct FamilyShape {
    int16_t family;
    const char* prefix;
    const char* pattern;  // the definition
    friend void PrintTo(const FamilyShape& c, std::ostream* os) { *os << c.prefix; }
};

class RandomStrategies : public ::testing::TestWithParam<FamilyShape> {};

TEST_P(RandomStrategies, NameDefinitionCommentAndPopulation) {
    const FamilyShape& c = GetParam();
    World w;
    w.Rng.Seed(5);
    // Without this setting the letter R is not asked for; the patterns allow it but do not require
    // it to turn up.
    w.RandomMeeting.IncludeRandomLetter = true;
    for (int i = 0; i < 300; ++i) {
        StrategyRecord r;
        // A value other than 100, so that the check below proves the population is overwritten and
        // not just left at its default.
        r.Population = 7;
        MakeRandomStrategy(w, c.family, r);
        // The name is the bare prefix here; the number behind it is added when a meeting is
        // composed.
        EXPECT_EQ(r.Name, c.prefix);
        EXPECT_EQ(r.Family, c.family);
        EXPECT_TRUE(std::regex_match(r.Definition, std::regex(c.pattern))) << r.Definition;
        EXPECT_EQ(r.Comment, "This strategie have been define with randomize function");
        EXPECT_EQ(r.Population, 100);
    }
}

// The suffix built from the family number gives test names such as family_4. Family 4 is the one
// that mixes letters and state digits: five letters, then four of 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Families, RandomStrategies,
    ::testing::Values(FamilyShape{1, "AL_Per_", "[CDR]{1,7}"}, FamilyShape{2, "AL_st_11_", "[CDR]{5}"},
                      FamilyShape{3, "AL_st_02_", "[CDR]{6}"}, FamilyShape{4, "AL_st_01E_", "[CDR]{5}[01]{4}"},
                      FamilyShape{5, "AL_graduel_", "[CDR] [1-4]_ [1-4]_ [1-4]"},
                      FamilyShape{6, "AL_st_11B_", "[CDR]{9}"}, FamilyShape{7, "AL_st_12_", "[CDR]{10}"},
                      FamilyShape{8, "AL_st_22_", "[CDR]{18}"},
                      FamilyShape{9, "AL_nTpTk_", "[CDR] [1-4]_ [1-4]_ [1-4]"}),
    [](const auto& test) { return "family_" + std::to_string(test.param.family); });

TEST(RandomStrategy, PeriodicLengthsCoverOneToSeven) {
    World w;
    w.Rng.Seed(9);
    std::map<std::size_t, int> lengths;
    for (int i = 0; i < 5000; ++i) {
        StrategyRecord r;
        MakeRandomStrategy(w, kPeriodic, r);
        lengths[r.Definition.size()]++;
    }
    // Seven different lengths with 1 as the smallest and 7 as the largest leave no gap, because
    // lengths are whole numbers.
    ASSERT_EQ(lengths.size(), 7u);
    EXPECT_EQ(lengths.begin()->first, 1u);
    EXPECT_EQ(lengths.rbegin()->first, 7u);
    // About 714 of the 5000 are expected for a length, and 0.03 allows 150 more or fewer.
    for (auto [length, count] : lengths) EXPECT_NEAR(count / 5000.0, 1.0 / 7, 0.03) << length;
}

TEST(RandomStrategy, DrawsInDefinitionOrder) {
    World w;
    // Periodic: 8 × 0.1 = 0.8 is drawn again, 8 × 0.5 = 4 gives four letters C, D, D, C.
    test::ScriptDraws(w.Rng, {0.1, 0.5, 0.2, 0.7, 0.6, 0.3});
    StrategyRecord r;
    MakeRandomStrategy(w, kPeriodic, r);
    EXPECT_EQ(r.Definition, "CDDC");
    // Gradual: the letter, then a (0.1 gives 0: drawn again), b, c.
    test::ScriptDraws(w.Rng, {0.7, 0.1, 0.5, 0.99, 0.21});
    // The record is used again, so the old definition CDDC must be replaced and not extended.
    MakeRandomStrategy(w, kGradual, r);
    EXPECT_EQ(r.Definition, "D 2_ 4_ 1");
    // Five values were scripted: the letter, the rejected 0.1 and the three numbers. None left
    // over means there was exactly one redraw.
    EXPECT_EQ(w.Rng.ScriptLeft(), 0u);
}

// The digits stand at positions 5 to 8, behind the five letters, which makes 3000 × 4 = 12000
// digits. A third of them, about 4000, should be 1: what a draw among C, D and R gives when C
// alone counts as 1. The tolerance is 240 digits.
TEST(RandomStrategy, StateDigitOneOnlyForACooperation) {
    World w;
    w.Rng.Seed(2);
    w.RandomMeeting.IncludeRandomLetter = true;
    int ones = 0;
    for (int i = 0; i < 3000; ++i) {
        StrategyRecord r;
        MakeRandomStrategy(w, kState01E, r);
        for (int p = 5; p < 9; ++p) ones += r.Definition[static_cast<std::size_t>(p)] == '1';
    }
    EXPECT_NEAR(ones / 12000.0, 1.0 / 3, 0.02);
}

// A family without a random definition leaves name, definition and family alone, yet population
// and comment are still overwritten. The record's own family 3 stays although another number is
// passed in.
TEST(RandomStrategy, OtherFamiliesKeepNameDefinitionAndFamily) {
    for (int16_t family : {int16_t{0}, int16_t{10}, int16_t{11}}) {
        World w;
        StrategyRecord r = Strategy("mine", 3, "CCDDCC");
        r.Population = 5;
        MakeRandomStrategy(w, family, r);
        EXPECT_EQ(r.Name, "mine");
        EXPECT_EQ(r.Definition, "CCDDCC");
        EXPECT_EQ(r.Family, 3);
        EXPECT_EQ(r.Population, 100);
        EXPECT_EQ(r.Comment, "This strategie have been define with randomize function");
    }
}

World TableOf(int count) {
    World w;
    for (int i = 1; i <= count; ++i) w.StrategyTable.push_back(Strategy("s" + std::to_string(i), kPeriodic, "C"));
    return w;
}

TEST(RandomMeeting, PicksFollowTheDrawOrder) {
    World w = TableOf(5);
    ScriptedUi ui;
    // Count: 5 × 0.15 + 0.5 gives 1, drawn again; 5 × 0.75 + 0.5 gives 4. Picks: 6 × u, 0 drawn
    // again, a name already picked drawn again.
    test::ScriptDraws(w.Rng, {0.15, 0.75, 0.05, 0.2, 0.2, 0.4, 0.9, 0.6});
    // Set by hand so that the last check can show that composing a meeting makes earlier results
    // invalid.
    w.ResultsValid = true;
    ASSERT_TRUE(ComposeRandomMeeting(w, ui));
    std::vector<std::string> names;
    for (const auto& p : w.Selection) names.push_back(p.Name);
    // Traced: 6 × 0.05 gives 0 and is drawn again, 0.2 gives s1, the second 0.2 gives s1 again and
    // is dropped, 0.4 gives s2, 0.9 gives s5 and 0.6 gives s3.
    EXPECT_EQ(names, (std::vector<std::string>{"s1", "s2", "s5", "s3"}));
    EXPECT_EQ(w.Rng.ScriptLeft(), 0u);
    EXPECT_FALSE(w.ResultsValid);
}

TEST(RandomMeeting, DefaultSettingsFromTwelveStrategies) {
    World w = TableOf(12);
    w.Rng.Seed(17);
    ScriptedUi ui;
    std::map<int, int> sizes;
    for (int run = 0; run < 6000; ++run) {
        ASSERT_TRUE(ComposeRandomMeeting(w, ui));
        sizes[w.SelectionCount()]++;
        std::set<std::string> names;
        for (const auto& p : w.Selection) names.insert(p.Name);
        // A set drops repeated names, so equal sizes mean that no strategy was picked twice.
        ASSERT_EQ(names.size(), w.Selection.size());
    }
    // With 5 × u + 0.5 cut to a whole number, 3 comes from u between 0.5 and 0.7, 4 from 0.7 to
    // 0.9, and 5 from 0.9 up. The smaller counts are drawn again, which leaves the proportions 0.2
    // : 0.2 : 0.1, or 0.4, 0.4 and 0.2.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[3] / 6000.0, 0.4, 0.03);
    EXPECT_NEAR(sizes[4] / 6000.0, 0.4, 0.03);
    EXPECT_NEAR(sizes[5] / 6000.0, 0.2, 0.03);
    EXPECT_TRUE(ui.log.empty());
}

TEST(RandomMeeting, RandomPopulationsAreMultiplesOfFifty) {
    World w = TableOf(12);
    w.RandomMeeting.RandomPopulations = true;
    w.Rng.Seed(23);
    ScriptedUi ui;
    std::map<int, int> populations;
    int total = 0;
    for (int run = 0; run < 3000; ++run) {
        ASSERT_TRUE(ComposeRandomMeeting(w, ui));
        for (const auto& p : w.Selection) populations[p.Population]++, ++total;
    }
    ASSERT_EQ(populations.size(), 4u);
    EXPECT_EQ(populations.begin()->first, 50);
    EXPECT_EQ(populations.rbegin()->first, 200);
    // The largest value is expected less often than the others, as with the meeting sizes. These
    // lookups also prove that 100 and 150 occurred: a missing key would be inserted with count 0,
    // and the comparison would fail.
    EXPECT_LT(populations[200], populations[50]);
    EXPECT_LT(populations[200], populations[100]);
    EXPECT_LT(populations[200], populations[150]);
    // The table keeps its own populations.
    for (const auto& s : w.StrategyTable) EXPECT_EQ(s.Population, 100);
}

TEST(RandomMeeting, NewRandomStrategiesReplaceTheEarlierOnes) {
    World w = TableOf(3);
    // The name starts with AL but lacks the underscore, so it must survive when the earlier random
    // strategies are taken out.
    w.StrategyTable.insert(w.StrategyTable.begin() + 1, Strategy("ALpha", kPeriodic, "D"));
    w.RandomMeeting.RandomStrategies = true;
    w.Rng.Seed(4);
    ScriptedUi ui;
    ASSERT_TRUE(ComposeRandomMeeting(w, ui));
    const int first = w.SelectionCount();
    // Four rows are the user's own, s1, ALpha, s2 and s3; the new strategies are appended behind
    // them, one for each participant.
    ASSERT_EQ(w.StrategyCount(), 4 + first);
    for (int k = 0; k < first; ++k) {
        const StrategyRecord& p = w.Selection[static_cast<std::size_t>(k)];
        EXPECT_EQ(p.Name.substr(0, 3), "AL_");
        // The name ends in the participant's place counted from 1, so the third one ends in 3.
        EXPECT_EQ(p.Name.substr(p.Name.size() - NumberText(k + 1).size()), NumberText(k + 1));
        EXPECT_EQ(w.StrategyTable[static_cast<std::size_t>(4 + k)], p);
        EXPECT_TRUE(p.SourceFile.empty());
    }
    // The second meeting first drops the rows of the first. If they stayed, the table would grow
    // with each composition.
    ASSERT_TRUE(ComposeRandomMeeting(w, ui));
    EXPECT_EQ(w.StrategyCount(), 4 + w.SelectionCount());
    EXPECT_EQ(w.StrategyTable[1].Name, "ALpha");
    EXPECT_EQ(w.StrategyTable[3].Name, "s3");
}

// Both rows are random ones and are removed, so the new meeting makes up the whole table. An empty
// remainder is no reason to refuse when the strategies are invented.
TEST(RandomMeeting, AllRandomTableIsEmptiedFirst) {
    World w;
    w.StrategyTable.push_back(Strategy("AL_st_11_ 1", kReactive11, "CCCCC"));
    w.StrategyTable.push_back(Strategy("AL_st_11_ 2", kReactive11, "DDDDD"));
    w.RandomMeeting.RandomStrategies = true;
    w.Rng.Seed(8);
    ScriptedUi ui;
    ASSERT_TRUE(ComposeRandomMeeting(w, ui));
    EXPECT_EQ(w.StrategyCount(), w.SelectionCount());
}

struct Refused {
    const char* label;
    int tableSize;
    bool randomStrategies;
    bool randomPopulations;
    int16_t minStrategies, maxStrategies, minPopulation, maxPopulation;
    const char* message;  // empty: a message of our own
    friend void PrintTo(const Refused& c, std::ostream* os) { *os << c.label; }
};

class RandomMeetingRefusals : public ::testing::TestWithParam<Refused> {};

TEST_P(RandomMeetingRefusals, LeaveTheSelectionAsItWas) {
    const Refused& c = GetParam();
    World w = TableOf(c.tableSize);
    // The initializer goes by position, and the settings take each maximum before its minimum, the
    // reverse of the order in Refused. Swapping two of them would still compile.
    w.RandomMeeting = {c.randomStrategies, c.randomPopulations, false,          c.maxStrategies,
                       c.minStrategies,    c.maxPopulation,     c.minPopulation};
    w.Selection.push_back(Strategy("kept", kPeriodic, "C"));
    w.Rng.Seed(1);
    ScriptedUi ui;
    EXPECT_FALSE(ComposeRandomMeeting(w, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // Where the row gives no text, the single message is enough and its wording stays free.
    if (*c.message) {
        EXPECT_EQ(ui.Messages()[0], c.message);
    }
    ASSERT_EQ(w.SelectionCount(), 1);
    EXPECT_EQ(w.Selection[0].Name, "kept");
}

// The bounds fail in different ways: three rows cannot fill a minimum of four, a maximum of 3 lies
// below a minimum of 4, and neither 10 to 40 nor 60 to 90 contains a multiple of 50. The table of
// 199 is refused because new strategies need rows of their own.
INSTANTIATE_TEST_SUITE_P(
    Draws, RandomMeetingRefusals,
    ::testing::Values(Refused{"two_strategies", 2, false, false, 3, 5, 50, 200,
                              "You need more than two strategies to use this function!"},
                      Refused{"fewer_than_the_minimum", 3, false, false, 4, 5, 50, 200, ""},
                      Refused{"maximum_below_minimum", 10, true, false, 4, 3, 50, 200, ""},
                      Refused{"no_multiple_of_fifty_below_fifty", 10, false, true, 3, 5, 10, 40, ""},
                      Refused{"no_multiple_of_fifty_between", 10, false, true, 3, 5, 60, 90, ""},
                      Refused{"no_room_for_random_strategies", 199, true, false, 3, 5, 50, 200, ""}),
    [](const auto& test) { return std::string(test.param.label); });

// Four rows hold just two names, and a meeting needs three different ones. Drawing again until the
// names differ would never end, so this has to be found out before the picks.
TEST(RandomMeeting, DuplicateNamesThatMakeDistinctPicksImpossible) {
    World w;
    for (const char* n : {"a", "a", "a", "b"}) w.StrategyTable.push_back(Strategy(n, kPeriodic, "C"));
    ScriptedUi ui;
    EXPECT_FALSE(ComposeRandomMeeting(w, ui));
    EXPECT_EQ(ui.Messages().size(), 1u);

    // Three different names among five entries: meetings of three, never stuck on four or five.
    w.StrategyTable.push_back(Strategy("c", kPeriodic, "D"));
    w.Rng.Seed(3);
    for (int run = 0; run < 200; ++run) {
        ASSERT_TRUE(ComposeRandomMeeting(w, ui));
        EXPECT_EQ(w.SelectionCount(), 3);
    }
}

}  // namespace
}  // namespace duello
