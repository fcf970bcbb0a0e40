// The tournament and the ecological evolution of a run, and the texts that show them.
#include <gtest/gtest.h>

#include "sim/run_simulation.h"
#include "support/every_meeting.h"
#include "support/fixtures.h"

namespace duello {
namespace {

using test::Strategy;

// Runs whole simulations on small selections and checks what they leave in the World: score
// tables, population history, ranking, display texts and the ResultsValid flag. A test fills
// Selection, sets length, payoff and populations, then calls RunSimulation, whose outcome converts
// to true or false. The texts and grid cells are read from the same World afterwards, so they need
// a finished run. ScriptedUi records the messages, which shows that refusals are reported once and
// successful runs stay silent.
World TwoStrategies(const char* a = "C", const char* b = "D") {
    World w;
    w.Selection.push_back(Strategy("cooperate", kPeriodic, a));
    w.Selection.push_back(Strategy("defect", kPeriodic, b));
    return w;
}

TEST(RunSimulation, CooperatorAgainstDefectorExample) {
    World w = TwoStrategies();
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    EXPECT_TRUE(ui.log.empty());
    const RunResults& r = w.Run;
    EXPECT_EQ(r.tables.ScoreTable(0, 0), 300);
    EXPECT_EQ(r.tables.ScoreTable(0, 1), 0);
    EXPECT_EQ(r.tables.ScoreTable(1, 0), 500);
    EXPECT_EQ(r.tables.ScoreTable(1, 1), 100);
    EXPECT_EQ(r.tables.CooperationTable(0, 0), 100);
    EXPECT_EQ(r.tables.CooperationTable(0, 1), 100);
    EXPECT_EQ(r.tables.CooperationTable(1, 0), 0);
    EXPECT_EQ(r.tables.TournamentTotal[static_cast<std::size_t>(0)], 300);
    EXPECT_EQ(r.tables.TournamentTotal[static_cast<std::size_t>(1)], 600);
    EXPECT_EQ(r.trajectory.TotalPopulation, 200);

    // The run ends once a generation repeats the one before it: 0 and 200 appear as generations 5
    // and 6, which makes seven with generation 0.
    const int expected[7][2] = {{100, 100}, {66, 133}, {34, 165}, {11, 188}, {1, 198}, {0, 200}, {0, 200}};
    ASSERT_EQ(r.trajectory.GenerationCount(), 7);
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(r.trajectory.PopulationHistory(0, g), expected[g][0]) << g;
        EXPECT_EQ(r.trajectory.PopulationHistory(1, g), expected[g][1]) << g;
    }
    EXPECT_FLOAT_EQ(r.trajectory.CooperationRate[1], 50.0f);
    // The rate at an index belongs to the populations one generation earlier. With 66 cooperators
    // that meet 198 others each, 66 × 198 / (200 × 199) is 32.83 %, so the divisor uses the
    // starting total of 200 and not the 199 still present.
    EXPECT_NEAR(r.trajectory.CooperationRate[2], 32.83, 0.01);
    EXPECT_EQ(r.trajectory.PeakPopulation, 200);
    EXPECT_TRUE(w.ResultsValid);

    // Names are cut to seven characters here, and the header row is followed by two carriage
    // returns, the other rows by one.
    EXPECT_EQ(r.tables.ScoreMatrixText, "\tcoopera\tdefect\r\rcoopera\t300\t0\rdefect\t500\t100\r");
    // Name, colon and blanks fill 15 characters before the tab: 6 + 2 + 7 for defect, 9 + 2 + 4
    // for cooperate.
    EXPECT_EQ(RankingText(w),
              "defect: " + std::string(7, ' ') + "\t600\rcooperate: " + std::string(4, ' ') + "\t300\r");
}

// Two participants are enough to run. The third call is refused because the results of the second
// are still valid, and the successful call adds no message.
TEST(RunSimulation, EntryChecks) {
    World w;
    ScriptedUi ui;
    w.Selection.push_back(Strategy("a", kPeriodic, "C"));
    EXPECT_FALSE(RunSimulation(w, ui));
    w.Selection.push_back(Strategy("b", kPeriodic, "C"));
    EXPECT_TRUE(RunSimulation(w, ui));
    EXPECT_FALSE(RunSimulation(w, ui));
    EXPECT_EQ(ui.Messages(),
              (std::vector<std::string>{"Please select more than two strategies", "Operations allready performed"}));
}

TEST(RunSimulation, UnchangingPopulationsStopAfterGenerationOne) {
    World w = TwoStrategies("C", "C");
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    // Generation 1 equals generation 0, so these two are all that is stored.
    EXPECT_EQ(w.Run.trajectory.GenerationCount(), 2);
    EXPECT_EQ(w.Run.trajectory.PopulationHistory(0, 1), 100);
}

TEST(RunSimulation, NoStableStateRunsAThousandGenerations) {
    // A first defection is worth 0.05 % of a meeting: the large populations drift a few
    // individuals per generation and never repeat a generation within the limit.
    World w;
    w.MeetingLength = 1000;
    for (auto [name, def] : {std::pair{"opener", "DCCCC"}, {"cooperator", "CCCCC"}}) {
        auto s = Strategy(name, kReactive11, def);
        // Two times 16000 is 32000, which still fits the signed 16-bit limit of 32767.
        s.Population = 16000;
        w.Selection.push_back(s);
    }
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    // Generation 0 plus the thousand that were computed.
    EXPECT_EQ(w.Run.trajectory.GenerationCount(), 1001);
    EXPECT_EQ(w.Replay.PopulationStable, 0);
    EXPECT_GT(w.Run.trajectory.PopulationHistory(0, 1000), w.Run.trajectory.PopulationHistory(0, 1));
}

TEST(RunSimulation, TiesRankTheLaterStrategyFirst) {
    World w = TwoStrategies("C", "C");
    w.Selection[0].Name = "first";
    w.Selection[1].Name = "second";
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    // The ranking holds selection indexes, best first; with equal totals index 1 comes before
    // index 0.
    EXPECT_EQ(w.Run.tables.ranking, (std::vector<int>{1, 0}));
}

TEST(RunSimulation, LongNamesAreCutAndNotPadded) {
    World w = TwoStrategies();
    w.Selection[0].Name = "abcdefghijklmnopqrst";  // 20 characters
    w.Selection[1].Name = "abcdefghijklm";         // 13 characters
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    // A name of 13 characters with colon and blank fills the 15 exactly and gets no padding. The
    // one of 20 is cut to 15 characters, and its line runs past the column.
    EXPECT_EQ(RankingText(w), "abcdefghijklm: \t600\rabcdefghijklmno: \t300\r");
    EXPECT_EQ(w.Run.tables.ScoreMatrixText.substr(0, 17), "\tabcdefg\tabcdefg\r");
}

// Row 0 holds the names, so generation 0 has no row of its own; row g shows generation g, with its
// number set to width three in column 0. A row past the last generation gives an empty text.
TEST(RunSimulation, GenerationsGridCells) {
    World w = TwoStrategies();
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    EXPECT_EQ(GenerationsGridCell(w, 0, 1), "cooperate");
    EXPECT_EQ(GenerationsGridCell(w, 0, 2), "defect");
    EXPECT_EQ(GenerationsGridCell(w, 1, 0), "  1");
    EXPECT_EQ(GenerationsGridCell(w, 6, 0), "  6");
    EXPECT_EQ(GenerationsGridCell(w, 1, 1), "66");
    EXPECT_EQ(GenerationsGridCell(w, 6, 2), "200");
    EXPECT_EQ(GenerationsGridCell(w, 7, 0), "");
}

struct Refusal {
    const char* label;
    int16_t length;
    PayoffMatrix payoff;
    int16_t population;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.label; }
};

class RunRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(RunRefusals, AreRefusedBeforeAnyMeetingWithoutResults) {
    const Refusal& c = GetParam();
    World w = TwoStrategies();
    w.MeetingLength = c.length;
    w.Payoff = c.payoff;
    for (auto& p : w.Selection) p.Population = c.population;
    ScriptedUi ui;
    EXPECT_FALSE(RunSimulation(w, ui));
    EXPECT_FALSE(w.ResultsValid);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_FALSE(ui.Messages()[0].empty());
}

// The limits are those of signed 16-bit numbers: 33 × 1000 = 33000 and 2 × 16384 = 32768 exceed
// 32767, and -40 × 1000 lies below -32768. A length of 1001 is one more than the longest accepted
// meeting.
INSTANTIATE_TEST_SUITE_P(Limits, RunRefusals,
                         ::testing::Values(Refusal{"scores_beyond_16_bits", 1000, {3, 0, 33, 1}, 100},
                                           Refusal{"negative_payoff_beyond_16_bits", 1000, {3, -40, 5, 1}, 100},
                                           Refusal{"populations_beyond_16_bits", 100, {3, 0, 5, 1}, 16384},
                                           Refusal{"one_individual_in_all", 100, {3, 0, 5, 1}, 0},
                                           Refusal{"length_zero", 0, {3, 0, 5, 1}, 100},
                                           Refusal{"length_beyond_history", 1001, {3, 0, 5, 1}, 100}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(RunSimulation, LargestScoresThatFitAreAccepted) {
    World w = TwoStrategies();
    w.MeetingLength = 1000;
    // 32 × 1000 = 32000 stays below 32767, while a payoff of 33 at the same length is refused
    // above.
    w.Payoff = {3, 0, 32, 1};
    ScriptedUi ui;
    EXPECT_TRUE(RunSimulation(w, ui));
}

// With all payoffs 0 nobody scores, so there is nothing by which to divide the next generation.
// The run ends with a message and leaves no valid results.
TEST(RunSimulation, NoFitnessStopsWithoutResults) {
    World w = TwoStrategies();
    w.Payoff = {0, 0, 0, 0};
    ScriptedUi ui;
    EXPECT_FALSE(RunSimulation(w, ui));
    EXPECT_FALSE(w.ResultsValid);
    ASSERT_EQ(ui.Messages().size(), 1u);
}

TEST(RunSimulation, HistoryErrorAbandonsTheRun) {
    World w;
    w.Selection.push_back(Strategy("tft", kReactive11, "CCDCD"));
    // The second letter is no known move, and the reactive partner has to answer it. The error
    // therefore appears in the middle of a meeting and not at the entry checks.
    w.Selection.push_back(Strategy("odd", kPeriodic, "Cq"));
    ScriptedUi ui;
    EXPECT_FALSE(RunSimulation(w, ui));
    EXPECT_FALSE(w.ResultsValid);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"erreur 2: qmoi: C"});
}

TEST(RunSimulation, OutcomeCarriesTheResultsOrTheRefusalShown) {
    World w = TwoStrategies();
    ScriptedUi ui;
    const RunOutcome ran = RunSimulation(w, ui);
    ASSERT_TRUE(ran);
    // The outcome points into the World instead of holding a copy, so it must not be used after
    // that World is gone.
    EXPECT_EQ(ran.results, &w.Run);
    EXPECT_EQ(ran.refusal, "");

    const RunOutcome again = RunSimulation(w, ui);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.results, nullptr);
    EXPECT_EQ(again.refusal, "Operations allready performed");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Operations allready performed"});

    World faulty;
    faulty.Selection.push_back(Strategy("tft", kReactive11, "CCDCD"));
    faulty.Selection.push_back(Strategy("odd", kPeriodic, "Cq"));
    const RunOutcome stopped = RunSimulation(faulty, ui);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(stopped.refusal, "erreur 2: qmoi: C");
}

}  // namespace
}  // namespace duello

namespace duello {
namespace {

// The tournament takes some meetings from their mirror instead of playing them; its tables must
// be those of every meeting played in row-major order, random draws included.
TEST(RunSimulation, TournamentEqualsEveryMeetingPlayedInOrder) {
    // Families 1 to 10 are all present, some with several definitions, and the letter R in two of
    // them makes the order of the random draws matter. A meeting taken from its mirror must not
    // shift those draws.
    const std::pair<int16_t, const char*> strategies[] = {
        {1, "CCDRD"},      {2, "CCDCD"},
        {3, "CCCCCD"},     {4, "CCDDD0111"},
        {5, "C1_2_1"},     {5, "D1001_1_1"},
        {5, "D1_1_1"},     {6, "CDDDDCCCC"},
        {7, "CDCCCDDCDD"}, {8, "CCCCCCDDDDCCCCDDDD"},
        {9, "C2_3_1"},     {10, "tit_for_tat#20#lunatique#10#gentille#0#rancuni\xE8re##"},
        {2, "CRDCR"},      {1, "D"},
    };
    World w;
    w.MeetingLength = 200;
    int k = 0;
    for (auto [family, definition] : strategies)
        w.Selection.push_back(Strategy("s" + std::to_string(++k), family, definition));
    test::ExpectTheRunPlaysEveryMeetingInTurn(w, 99);
}
}  // namespace
}  // namespace duello
