// The checks and the storing behind the parameter dialogs.
#include <gtest/gtest.h>

#include "forms/parameters.h"
#include "support/fixtures.h"

namespace duello {
namespace {

// A number beyond the range of a double.
const std::string kHuge = "1" + std::string(400, '0');

// --- Payoff matrix -------------------------------------------------------------------------

struct MatrixCase {
    const char* name;
    // Texts and stored values both run in the order R, S, T, P.
    MatrixTexts texts;
    PayoffMatrix stored;
    // Expected both from `ClassicalConstraints` and, when false, as the one warning message.
    bool classical;
};

class MatrixStored : public testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixStored, WholePartsAreStoredAndResultsCleared) {
    const MatrixCase& c = GetParam();
    World w;
    w.ResultsValid = true;
    ScriptedUi ui;
    ASSERT_TRUE(StoreMatrix(w, ui, c.texts));
    // Storing says nothing even about an unclassical matrix. The log is checked before the warning
    // call, so the message found further down can come from that call alone.
    EXPECT_TRUE(ui.log.empty());
    EXPECT_EQ(w.Payoff.R, c.stored.R);
    EXPECT_EQ(w.Payoff.S, c.stored.S);
    EXPECT_EQ(w.Payoff.T, c.stored.T);
    EXPECT_EQ(w.Payoff.P, c.stored.P);
    // The old results were computed with other payoffs, so a stored matrix invalidates them.
    EXPECT_FALSE(w.ResultsValid);
    EXPECT_EQ(ClassicalConstraints(w.Payoff), c.classical);
    WarnUnclassicalMatrix(w, ui);
    EXPECT_EQ(ui.Messages(), c.classical ? std::vector<std::string>{} : std::vector<std::string>{kNotClassicalMessage});
}

// A classical matrix needs T > R > P > S and a mean of S and T below R. Lift keeps the order but
// has the mean (0 + 8) / 2 = 4 above R = 3. A mean equal to R fails too: 4 against 4. With S = 1
// and T = 6 the mean is 3.5, just below 4, and passes. The last row is the largest whole payoff
// for 100 moves: 327 * 100 = 32700, within 32767.
INSTANTIATE_TEST_SUITE_P(
    Presets, MatrixStored,
    testing::Values(MatrixCase{"Classical", {"3", "0", "5", "1"}, {3, 0, 5, 1}, true},
                    MatrixCase{"Lift", {"3", "0", "8", "1"}, {3, 0, 8, 1}, false},
                    MatrixCase{"Leader", {"1", "3", "5", "0"}, {1, 3, 5, 0}, false},
                    // Whole part rounds down, towards minus infinity for negatives.
                    MatrixCase{"WholeParts", {"3.7", "-2.5", " 5.9", "1abc"}, {3, -3, 5, 1}, true},
                    MatrixCase{"MeanEqualToR", {"4", "0", "8", "1"}, {4, 0, 8, 1}, false},
                    MatrixCase{"MeanJustBelowR", {"4", "1", "6", "2"}, {4, 1, 6, 2}, true},
                    MatrixCase{"RNotAboveP", {"2", "0", "5", "2"}, {2, 0, 5, 2}, false},
                    MatrixCase{"LargestAllowedAtLength100", {"3", "-327", "327", "1"}, {3, -327, 327, 1}, true}),
    [](const testing::TestParamInfo<MatrixCase>& test) { return std::string(test.param.name); });

struct RefusedMatrixCase {
    const char* name;
    // The limit applies to length times payoff, so the same payoff can pass in short meetings and
    // fail in long ones.
    int16_t meetingLength;
    MatrixTexts texts;
};

class MatrixRefused : public testing::TestWithParam<RefusedMatrixCase> {};

TEST_P(MatrixRefused, NothingIsStored) {
    const RefusedMatrixCase& c = GetParam();
    World w;
    w.MeetingLength = c.meetingLength;
    w.ResultsValid = true;
    ScriptedUi ui;
    EXPECT_FALSE(StoreMatrix(w, ui, c.texts));
    EXPECT_EQ(ui.Messages().size(), 1u);
    // 3, 0, 5, 1 are the payoffs a fresh World starts with. One bad box must leave all four alone,
    // including those whose texts were fine.
    EXPECT_EQ(w.Payoff.R, 3);
    EXPECT_EQ(w.Payoff.S, 0);
    EXPECT_EQ(w.Payoff.T, 5);
    EXPECT_EQ(w.Payoff.P, 1);
    EXPECT_TRUE(w.ResultsValid);
}

// The score limit works on the size of the payoff, whatever its sign: 328 * 100 = 32800 and 33 *
// 1000 = 33000 exceed 32767, and so does -328 over 100 moves. -32768 fits in 16 bits but is
// refused even for one move, as its size is 32768.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MatrixRefused,
    testing::Values(RefusedMatrixCase{"NotANumber", 100, {"3", "abc", "5", "1"}},
                    RefusedMatrixCase{"Empty", 100, {"3", "0", "", "1"}},
                    RefusedMatrixCase{"ScoreAbove32767", 100, {"3", "0", "328", "1"}},
                    RefusedMatrixCase{"NegativeScoreBelow", 100, {"3", "-328", "5", "1"}},
                    RefusedMatrixCase{"LongerMeetings", 1000, {"3", "0", "33", "1"}},
                    // Past 16 bits even for one move: must not be narrowed to 32767 and let through.
                    RefusedMatrixCase{"Beyond16Bits", 1, {"3", "0", "40000", "1"}},
                    RefusedMatrixCase{"MinusBeyond16Bits", 1, {"-32768", "0", "5", "1"}},
                    RefusedMatrixCase{"BeyondADouble", 1, {"3", "0", kHuge, "1"}}),
    [](const testing::TestParamInfo<RefusedMatrixCase>& test) { return std::string(test.param.name); });

TEST(Matrix, RefusalMessagesNameTheCause) {
    World w;
    ScriptedUi ui;
    // The return values are ignored here because the wording is what counts. The first message
    // quotes the text as typed; the second names the length and the payoff, with 100 * 400 = 40000
    // points.
    StoreMatrix(w, ui, {"3", "x", "5", "1"});
    StoreMatrix(w, ui, {"3", "0", "400", "1"});
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0], "\"x\" is not a number: type a number in each box of the matrix.");
    EXPECT_EQ(ui.Messages()[1],
              "A meeting of 100 moves with a payoff of 400 can score more than 32767 points: shorten the meetings "
              "or lower the payoffs.");
}

// --- Meeting length ------------------------------------------------------------------------

struct LengthCase {
    const char* name;
    // The row keeps a bare pointer. That holds for `kHuge.c_str()` too, since `kHuge` is a
    // constant at namespace scope that lives until the program ends.
    const char* text;
    int16_t stored;  ///< 0: refused
};

class MeetingLength : public testing::TestWithParam<LengthCase> {};

TEST_P(MeetingLength, StoredOrRefused) {
    const LengthCase& c = GetParam();
    World w;
    w.ResultsValid = true;
    ScriptedUi ui;
    const bool stored = StoreMeetingLength(w, ui, c.text);
    EXPECT_EQ(stored, c.stored != 0);
    // 100 is the length of a fresh World, so it must still be there after a refusal.
    EXPECT_EQ(w.MeetingLength, stored ? c.stored : 100);
    EXPECT_EQ(w.ResultsValid, !stored);
    EXPECT_EQ(ui.Messages().size(), stored ? 0u : 1u);
}

// The text is cut to its whole part before the range is checked: " 2.9" is stored as 2, while
// "0.9" becomes 0 and is refused. 99999 does not fit in 16 bits, so it must be refused before it
// is narrowed.
INSTANTIATE_TEST_SUITE_P(Texts, MeetingLength,
                         testing::Values(LengthCase{"Plain", "30", 30}, LengthCase{"One", "1", 1},
                                         LengthCase{"Thousand", "1000", 1000}, LengthCase{"WholePart", " 2.9", 2},
                                         LengthCase{"Zero", "0", 0}, LengthCase{"Negative", "-5", 0},
                                         LengthCase{"AboveThousand", "1001", 0}, LengthCase{"Huge", "99999", 0},
                                         LengthCase{"BelowOneAfterWholePart", "0.9", 0},
                                         LengthCase{"NotANumber", "abc", 0}, LengthCase{"Empty", "", 0},
                                         LengthCase{"BeyondADouble", kHuge.c_str(), 0}),
                         [](const testing::TestParamInfo<LengthCase>& test) { return std::string(test.param.name); });

TEST(MeetingLengthScore, LengthThatWouldOverflowTheScoresIsRefused) {
    World w;
    // With 100 as the largest payoff, 327 moves can score 32700 points and are accepted; 328 moves
    // could score 32800, past the limit of 32767.
    w.Payoff = {3, 0, 100, 1};
    ScriptedUi ui;
    EXPECT_TRUE(StoreMeetingLength(w, ui, "327"));
    EXPECT_FALSE(StoreMeetingLength(w, ui, "328"));
    // The refused 328 leaves the length from the accepted call in place.
    EXPECT_EQ(w.MeetingLength, 327);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"A meeting of 328 moves with a payoff of 100 can score more "
                                                      "than 32767 points: shorten the meetings or lower the payoffs."});
}

// --- Random origin -------------------------------------------------------------------------

TEST(RandomOrigin, StoredWholePartReseedsTheGenerator) {
    World w;
    w.ResultsValid = true;
    // Another seed is set first, so the draws below can match those of seed 7 only if storing the
    // origin reseeds the generator.
    w.Rng.Seed(99);
    ScriptedUi ui;
    ASSERT_TRUE(StoreRandomOrigin(w, ui, "7.8"));
    EXPECT_EQ(w.RandomOrigin, 7);
    EXPECT_FALSE(w.ResultsValid);
    Random expected;
    expected.Seed(7);
    // Comparing several draws in a row makes a chance match unlikely.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Rng.Next(), expected.Next());

    // The lowest 16-bit value is a valid origin; one less is refused, as the test of refused texts
    // shows.
    ASSERT_TRUE(StoreRandomOrigin(w, ui, "-32768"));
    EXPECT_EQ(w.RandomOrigin, -32768);
    EXPECT_TRUE(ui.log.empty());
}

TEST(RandomOrigin, ZeroIsReplacedByAClockValueThatSeedsTheGenerator) {
    World w;
    ScriptedUi ui;
    ASSERT_TRUE(StoreRandomOrigin(w, ui, "0"));
    // The replacement comes from the clock and cannot be predicted. The test therefore checks that
    // it is not 0 and that the generator was seeded with the very value stored, which lets the run
    // be repeated from it.
    EXPECT_NE(w.RandomOrigin, 0);
    Random expected;
    expected.Seed(w.RandomOrigin);
    EXPECT_EQ(w.Rng.Next(), expected.Next());
}

TEST(RandomOrigin, TextsOutsideSixteenBitsOrNotNumbersAreRefused) {
    // A text that is no number, an empty one, and the values one step outside each end of the
    // 16-bit range all get the same message.
    for (const char* text : {"abc", "", "32768", "-32769"}) {
        World w;
        w.ResultsValid = true;
        w.RandomOrigin = 5;
        ScriptedUi ui;
        EXPECT_FALSE(StoreRandomOrigin(w, ui, text)) << text;
        EXPECT_EQ(w.RandomOrigin, 5) << text;
        EXPECT_TRUE(w.ResultsValid) << text;
        EXPECT_EQ(ui.Messages(), std::vector<std::string>{"The random origin must be a number from -32768 to 32767."});
    }
}

// --- Random-meeting settings ---------------------------------------------------------------

struct RandomMeetingCase {
    const char* name;
    // The order is most strategies, fewest strategies, largest population, smallest population,
    // then the check box.
    RandomMeetingTexts texts;
    const char* message;  ///< nullptr: stored
};

class RandomMeetingChecks : public testing::TestWithParam<RandomMeetingCase> {};

TEST_P(RandomMeetingChecks, FirstFailingCheckAloneIsShown) {
    const RandomMeetingCase& c = GetParam();
    World w;
    w.ResultsValid = true;
    ScriptedUi ui;
    // A copy taken before the call, so a refusal can be checked field by field whatever a fresh
    // World starts with.
    const RandomMeetingSettings before = w.RandomMeeting;
    EXPECT_EQ(StoreRandomMeetingSettings(w, ui, c.texts), c.message == nullptr);
    // True for both outcomes: unlike the matrix or the meeting length, storing these settings does
    // not invalidate the results.
    EXPECT_TRUE(w.ResultsValid);
    if (c.message) {
        EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(w.RandomMeeting.MaxStrategies, before.MaxStrategies);
        EXPECT_EQ(w.RandomMeeting.MinStrategies, before.MinStrategies);
        EXPECT_EQ(w.RandomMeeting.MaxPopulation, before.MaxPopulation);
        EXPECT_EQ(w.RandomMeeting.MinPopulation, before.MinPopulation);
        EXPECT_EQ(w.RandomMeeting.IncludeRandomLetter, before.IncludeRandomLetter);
    } else {
        EXPECT_TRUE(ui.log.empty());
    }
}

// The rows fix the order of the checks: most strategies, fewest strategies, fewest against most,
// largest population, smallest population, smallest against largest. The limits apply to the
// number before rounding, so "2.9" is refused although it would round to 3. A text that is no
// number has no message of its own: "many" is reported as less than 3, and an empty largest
// population as being below the smallest.
INSTANTIATE_TEST_SUITE_P(
    Order, RandomMeetingChecks,
    testing::Values(
        RandomMeetingCase{"Valid", {"5", "3", "200", "50", true}, nullptr},
        RandomMeetingCase{
            "MaxAndMinBothWrong", {"40", "2", "200", "50", true}, "You can't select more than 35 strategies!"},
        RandomMeetingCase{
            "MaxJustAbove35", {"35.5", "3", "200", "50", true}, "You can't select more than 35 strategies!"},
        RandomMeetingCase{"MinBelow3", {"5", "2.9", "200", "50", true}, "You can't select less than 3 strategies!"},
        RandomMeetingCase{
            "MinNotANumber", {"5", "many", "200", "50", true}, "You can't select less than 3 strategies!"},
        RandomMeetingCase{
            "MinAboveMax", {"4", "5", "200", "50", true}, "Min Strategie value is greater than max value !"},
        RandomMeetingCase{
            "PopulationAbove2000", {"5", "3", "2001", "0", true}, "Populations must be less or equal than 2000"},
        RandomMeetingCase{"MinPopulationBelowOne", {"5", "3", "200", "0.5", true}, kMinPopulationBelowOne},
        RandomMeetingCase{"MinPopulationAboveMax",
                          {"5", "3", "100", "150", true},
                          "Min Population value is greater than max value !"},
        RandomMeetingCase{
            "MaxPopulationNotANumber", {"5", "3", "", "50", true}, "Min Population value is greater than max value !"}),
    [](const testing::TestParamInfo<RandomMeetingCase>& test) { return std::string(test.param.name); });

TEST(RandomMeetingSettingsStored, RoundedValuesAndCheckBox) {
    World w;
    w.RandomMeeting.RandomStrategies = true;  // stored by the option buttons, not by OK
    ScriptedUi ui;
    // The values are rounded, not cut: 34.6 becomes 35, which is still allowed, and 3.4 becomes 3.
    ASSERT_TRUE(StoreRandomMeetingSettings(w, ui, {"34.6", "3.4", "1999.5", "1.5", true}));
    EXPECT_EQ(w.RandomMeeting.MaxStrategies, 35);
    EXPECT_EQ(w.RandomMeeting.MinStrategies, 3);
    EXPECT_EQ(w.RandomMeeting.MaxPopulation, 2000);  // halves round to even
    EXPECT_EQ(w.RandomMeeting.MinPopulation, 2);
    EXPECT_TRUE(w.RandomMeeting.IncludeRandomLetter);
    EXPECT_TRUE(w.RandomMeeting.RandomStrategies);
    // A second store with the box cleared shows that false is written as well, not just true.
    ASSERT_TRUE(StoreRandomMeetingSettings(w, ui, {"5", "3", "200", "50", false}));
    EXPECT_FALSE(w.RandomMeeting.IncludeRandomLetter);
}

// --- Population of a participant -----------------------------------------------------------

World ThreeParticipants() {
    // Three participants, left with the population they start with, 100 each. The results are
    // marked valid so that a test can see whether a change clears them.
    World w;
    for (const char* d : {"C", "D", "CD"}) w.Selection.push_back(test::Periodic(d));
    w.ResultsValid = true;
    return w;
}

// One text typed for the participant at `index`. For an index outside the selection there is no
// population to compare, so `stored` is not read.
struct PopulationCase {
    const char* name;
    int index;
    const char* text;
    int16_t stored;  ///< the population of the participant afterwards
    bool accepted;
};

class Population : public testing::TestWithParam<PopulationCase> {};

TEST_P(Population, StoredOrRefused) {
    const PopulationCase& c = GetParam();
    World w = ThreeParticipants();
    // The total now stands exactly at the limit, so raising any participant by one must be
    // refused.
    w.Selection[2].Population = 32567;  // the other two hold 100 each: 32767 in all
    ScriptedUi ui;
    EXPECT_EQ(StorePopulation(w, ui, c.index, c.text), c.accepted);
    EXPECT_EQ(ui.Messages().size(), c.accepted ? 0u : 1u);
    // The rows with index -1 and 3 must not reach into the selection, which has positions 0 to 2.
    if (c.index >= 0 && c.index < 3) {
        EXPECT_EQ(w.Selection[static_cast<std::size_t>(c.index)].Population, c.stored);
    }
    // The others are left alone; results on screen stay valid.
    for (int i = 0; i < 3; ++i) {
        // With an index outside the selection nothing is skipped, so all three populations are
        // checked as unchanged.
        if (i != c.index) {
            EXPECT_EQ(w.Selection[static_cast<std::size_t>(i)].Population, i == 2 ? 32567 : 100);
        }
    }
    EXPECT_TRUE(w.ResultsValid);
}

// The limit is on the new total: 101 for the first participant would make 101 + 100 + 32567 =
// 32768, one too many, while 100 keeps it at 32767. Lowering the last to 30000 is fine. Fractions
// are rounded with halves going to the even number, so "2.5" gives 2 and "2.6" gives 3. Zero is
// allowed, negative numbers are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, Population,
    testing::Values(PopulationCase{"Plain", 0, "50", 50, true}, PopulationCase{"WithBlank", 1, "50 ", 50, true},
                    PopulationCase{"RoundedHalfToEven", 0, "2.5", 2, true},
                    PopulationCase{"RoundedUp", 0, "2.6", 3, true}, PopulationCase{"Zero", 1, "0", 0, true},
                    PopulationCase{"TotalExactly32767", 0, "100", 100, true},
                    PopulationCase{"TotalAbove32767", 0, "101", 100, false},
                    PopulationCase{"LastMayShrink", 2, "30000", 30000, true},
                    PopulationCase{"Negative", 0, "-1", 100, false}, PopulationCase{"NotANumber", 0, "abc", 100, false},
                    PopulationCase{"Empty", 1, "", 100, false},
                    PopulationCase{"BeyondADouble", 1, kHuge.c_str(), 100, false},
                    PopulationCase{"NoParticipantChosen", -1, "50", 0, false},
                    PopulationCase{"IndexPastTheSelection", 3, "50", 0, false}),
    [](const testing::TestParamInfo<PopulationCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace duello
