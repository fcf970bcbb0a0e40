// The meeting engine: playing into MoveHistory and scoring player 1.
#include <gtest/gtest.h>

#include "sim/confrontation.h"
#include "sim/meeting.h"
#include "support/fixtures.h"

namespace duello {
namespace {

using test::Periodic;
using test::Strategy;

TEST(Meeting, CooperatorsAndDefectorScoreWithTheMatrix) {
    World w;
    ScriptedUi ui;
    // With the default matrix and 100 moves, mutual cooperation gives 100 × 3 = 300; the defector
    // below gets 100 × 5 = 500.
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("C"), Periodic("C")));
    EXPECT_EQ(ScoreOfFirst(w), 300);
    EXPECT_EQ(CooperationsOfFirst(w), 100);

    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("D"), Periodic("C")));
    EXPECT_EQ(ScoreOfFirst(w), 500);
    // The second player's score takes the number of rows as an argument, whereas the first
    // player's follows w.MeetingLength.
    EXPECT_EQ(ScoreOfSecond(w, 100), 0);
    EXPECT_EQ(CooperationsOfFirst(w), 0);
}

TEST(Meeting, EveryPairOfMovesScoresItsPayoff) {
    World w;
    // The payoffs stand in the order R, S, T, P: player 1's points for CC, CD, DC and DD, its own
    // move first.
    w.Payoff = {7, -2, 11, 1};
    w.MeetingLength = 4;
    ScriptedUi ui;
    // Player 1 CCDD against CDCD: R + S + T + P.
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("CCDD"), Periodic("CDCD")));
    EXPECT_EQ(ScoreOfFirst(w), 7 - 2 + 11 + 1);
    EXPECT_EQ(CooperationsOfFirst(w), 2);
}

TEST(Meeting, OtherLettersScoreNothing) {
    World w;
    w.MeetingLength = 3;
    ScriptedUi ui;
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("CxD"), Periodic("C")));
    // Against CCC, the C earns 3, the x nothing and the D 5; the x does not count as a cooperation
    // either.
    EXPECT_EQ(ScoreOfFirst(w), 3 + 5);
    EXPECT_EQ(CooperationsOfFirst(w), 1);
}

// The tally of a meeting (scores and "C" counts of both players) against the rows it wrote, for
// pairs of C, D and other letters, meetings cut short and meetings long enough to be copied from
// their repetitions, with a matrix of negative and unequal payoffs.
TEST(Meeting, TallyAgreesWithTheRowsPlayed) {
    struct Case {
        const char* first;
        const char* second;
        int length;
    };
    // Some long meetings end partway through the pair's joint cycle: CD against DDC repeats every
    // 6 moves, and 999 = 166 × 6 + 3, so the tally must also count an incomplete last repetition.
    const Case cases[] = {
        {"CxD", "C", 3},    {"C", "xCyD", 7},       {"CxDD", "xCDq", 1000},
        {"CD", "DDC", 999}, {"CCDCx", "DxC", 1000}, {"xy", "yx", 1000},
    };
    for (const Case& c : cases) {
        World w;
        w.Payoff = {7, -3, 11, -1};
        // Must equal the length passed to PlayCompiled, because ScoreOfFirst and
        // CooperationsOfFirst are given only the world.
        w.MeetingLength = static_cast<int16_t>(c.length);
        MoveFault fault;
        MeetingTally tally;
        ASSERT_TRUE(
            PlayCompiled(w, Compile(Periodic(c.first)), Compile(Periodic(c.second)), c.length, fault, true, &tally));
        int cooperations2 = 0;
        // Rows are numbered from 1, so the loop includes c.length.
        for (int k = 1; k <= c.length; ++k) cooperations2 += w.History.At(k, 2) == 'C';
        const std::string label = std::string(c.first) + " / " + c.second;
        EXPECT_EQ(tally.score1, ScoreOfFirst(w)) << label;
        EXPECT_EQ(tally.score2, ScoreOfSecond(w, c.length)) << label;
        EXPECT_EQ(tally.cooperations1, CooperationsOfFirst(w)) << label;
        EXPECT_EQ(tally.cooperations2, cooperations2) << label;
    }
}

TEST(Meeting, LengthOneLeavesLaterRowsAlone) {
    World w;
    w.MeetingLength = 5;
    ScriptedUi ui;
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("D"), Periodic("D")));
    w.MeetingLength = 1;
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("C"), Periodic("C")));
    // The second meeting overwrites row 1 only; the four D after it remain from the first. The
    // score below must therefore stop at the current length: 3, without those rows.
    EXPECT_EQ(test::Moves(w, 1, 5), "CDDDD");
    EXPECT_EQ(ScoreOfFirst(w), 3);
}

TEST(Meeting, LengthThousandFillsEveryRow) {
    World w;
    w.MeetingLength = 1000;
    ScriptedUi ui;
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("CD"), Strategy("tft", kReactive11, "CCDCD")));
    // Move 1000 is even, so CD plays D there, while tit for tat answers the C of move 999.
    EXPECT_EQ(w.History.At(1000, 1), 'D');
    EXPECT_EQ(w.History.At(1000, 2), 'C');
}

TEST(Meeting, UnclassicalMatrixIsUsedUnchanged) {
    World w;
    // Here T = 3 is below R = 5, so defecting against a cooperator earns 100 × 3 = 300.
    w.Payoff = {5, 0, 3, 1};
    ScriptedUi ui;
    ASSERT_TRUE(PlayMeeting(w, ui, Periodic("D"), Periodic("C")));
    EXPECT_EQ(ScoreOfFirst(w), 300);
}

TEST(Confrontation, DefectorAgainstCooperatorOverThirtyMoves) {
    World w;
    ScriptedUi ui;
    w.Confrontation.pair[0] = Periodic("D");
    w.Confrontation.pair[1] = Periodic("C");
    // The length comes from the argument, not from w.MeetingLength: 30 × 5 = 150 for the defector.
    auto result = PlayConfrontation(w, ui, 30);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->moves1, std::string(30, 'D'));
    EXPECT_EQ(result->moves2, std::string(30, 'C'));
    EXPECT_EQ(result->total1, 150);
    EXPECT_EQ(result->total2, 0);
}

TEST(Confrontation, HistoryErrorStopsWithItsMessage) {
    World w;
    ScriptedUi ui;
    w.Confrontation.pair[0] = Strategy("tft", kReactive11, "CCDCD");
    w.Confrontation.pair[1] = Periodic("Cy");
    // The second player's move 2 is y, for which the reactive strategy has no reply at move 3. The
    // result is then empty, and the message reaches the user through ui.
    EXPECT_FALSE(PlayConfrontation(w, ui, 10));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"erreur 2: ymoi: C"});
}

}  // namespace
}  // namespace duello
