// The move rules played as meetings against simple opponents: random moves, shared state, faults.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "families/next_move.h"
#include "support/fixtures.h"
#include "support/scripted_draws.h"

namespace duello {
namespace {

using test::Moves;
using test::Periodic;
using test::Strategy;

// Each family's table of expected moves is in tests/families/expected_moves.h.

TEST(MoveRulesMutant, RandomAfterTheChainAndFirstMovesExact) {
    World w;
    w.MeetingLength = 200;
    w.Rng.Seed(7);
    ScriptedUi ui;
    const auto mutant = Strategy("m", kMutant,
                                 "tit_for_tat#10#m\xE9"
                                 "chant#5#gentille#0#lunatique##");
    ASSERT_TRUE(PlayMeeting(w, ui, mutant, Periodic("DCC")));
    const std::string moves = Moves(w, 1, 200);
    EXPECT_EQ(moves.substr(0, 15),
              "CDCCDCCDCC"
              "DDDDD");
    const auto tail = moves.substr(15);
    const auto cs = std::count(tail.begin(), tail.end(), 'C');
    EXPECT_EQ(std::count(tail.begin(), tail.end(), 'D') + cs, 185);
    EXPECT_GT(cs, 60);
    EXPECT_LT(cs, 125);
}

TEST(MoveRulesGradual, BothPlayersShareTheLastPunishment) {
    World w;
    w.MeetingLength = 1000;
    ScriptedUi ui;
    // Player 1 answers the opening defection with a 1001-move punishment; from then on player 2's
    // own punishment (1 × 1^1 - 1 = 0 moves left) is 1000 moves left as well.
    ASSERT_TRUE(PlayMeeting(w, ui, Strategy("long", kGradual, "C1001_5_1"), Strategy("short", kGradual, "D1_1_1")));
    EXPECT_EQ(Moves(w, 1, 4), "CDDD");
    EXPECT_EQ(Moves(w, 2, 2), "DC");
    EXPECT_EQ(Moves(w, 2, 1000).substr(2), std::string(998, 'D'));
    EXPECT_EQ(w.LastPunishment, 1000);

    // After a short punishment of player 1, player 2 punishes once and calms down.
    World alone;
    alone.MeetingLength = 6;
    ASSERT_TRUE(PlayMeeting(alone, ui, Strategy("mild", kGradual, "C2_5_1"), Strategy("short", kGradual, "D1_1_1")));
    EXPECT_EQ(Moves(alone, 1, 6), "CDDCCC");
    EXPECT_EQ(Moves(alone, 2, 6), "DCDCCC");
}

TEST(MoveRulesRandom, ResolvedRandomMovesAreHalfCooperations) {
    World w;
    w.MeetingLength = 1000;
    w.Rng.Seed(11);
    ScriptedUi ui;
    int cooperations = 0;
    for (int meeting = 0; meeting < 20; ++meeting) {
        ASSERT_TRUE(PlayMeeting(w, ui, Periodic("R"), Periodic("*")));
        for (int k = 1; k <= 1000; ++k) {
            for (int p = 1; p <= 2; ++p) {
                const char m = w.History.At(k, p);
                ASSERT_TRUE(m == 'C' || m == 'D') << "move " << k;
                cooperations += m == 'C';
            }
        }
    }
    EXPECT_NEAR(cooperations / 40000.0, 0.5, 0.01);
}

// u × 1000 ends in exactly one half for the words 2^28 + k × 2^29 (u = 1/16 + k/8): those round
// to the even neighbour, the words beside them to the nearer one.
TEST(MoveRulesRandom, ResolutionRoundsHalfToEven) {
    const std::pair<uint32_t, char> cases[] = {
        {0x10000000u, 'C'},           // 62.5 rounds to 62
        {0x10000001u, 'D'},           // just above 62.5: 63
        {0x0fffffffu, 'C'},           // just below 62.5: 62
        {0x30000000u, 'C'},           // 187.5 rounds to 188
        {0x2fffffffu, 'D'},           // just below 187.5: 187
        {0x50000000u, 'C'},           // 312.5 rounds to 312
        {0x70000000u, 'C'},           // 437.5 rounds to 438
        {0xf0000000u, 'C'},           // 937.5 rounds to 938
        {test::WordOf(0.0006), 'D'},  // 0.6 rounds to 1
        {test::WordOf(0.0024), 'C'},  // 2.4 rounds to 2
    };
    for (auto [word, expected] : cases) {
        World w;
        w.Rng.Script(word);
        EXPECT_EQ(rules::Resolve('R', w.Rng), expected) << word;
        EXPECT_EQ(w.Rng.ScriptLeft(), 0u);
    }
}

// Random moves are decided from the 32-bit word in integers; they must give the letter a plain
// reading of the rule gives for the double u = word / 2^32 (u × 1000 and u × 3 are exact doubles).
// The words whose u × 1000 ends in exactly one half (word × 1000 ≡ 2^31 modulo 2^32, that is
// word × 125 ≡ 2^28 modulo 2^29: eight words) and their neighbours are where a rounding slip would
// show; every 4099th word besides covers the rest of the range.
TEST(MoveRulesRandom, WordLettersFollowThePlainRule) {
    std::vector<uint32_t> words = {0u, 1u, 0xffffffffu, 0x80000000u, 0x7fffffffu};
    for (uint64_t w = 0; w < (uint64_t{1} << 32); w += 4099) words.push_back(static_cast<uint32_t>(w));
    uint32_t inverse = 1;  // 125⁻¹ modulo 2^32 by Newton's iteration, five doublings of the bits
    for (int i = 0; i < 5; ++i) inverse *= 2u - 125u * inverse;
    const uint32_t base = (0x10000000u * inverse) & 0x1fffffffu;
    for (uint32_t k = 0; k < 8; ++k) {
        const uint32_t half = base + k * 0x20000000u;
        ASSERT_EQ(static_cast<uint32_t>(uint64_t{half} * 1000u), 0x80000000u) << half;
        for (uint32_t d = 0; d < 5; ++d) words.push_back(half - 2u + d);
    }
    for (const uint32_t word : words) {
        const double u = word / 4294967296.0;
        // std::nearbyint rounds half to even in the default rounding mode.
        const char resolved = std::fmod(std::nearbyint(u * 1000.0), 2.0) == 0.0 ? 'C' : 'D';
        ASSERT_EQ(rules::ResolvedOfWord(word), resolved) << word;
        ASSERT_EQ(rules::LetterOfWord(word, false), "CD"[static_cast<int>(u * 2.0)]) << word;
        ASSERT_EQ(rules::LetterOfWord(word, true), "CDR"[static_cast<int>(u * 3.0)]) << word;
    }
}

struct FaultCase {
    const char* label;
    StrategyRecord player;
    StrategyRecord opponent;
    std::string message;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }
};

class HistoryErrors : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HistoryErrors, StopTheMeetingWithTheFamilyMessage) {
    const FaultCase& c = GetParam();
    World w;
    w.MeetingLength = 10;
    ScriptedUi ui;
    EXPECT_FALSE(PlayMeeting(w, ui, c.player, c.opponent));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Families, HistoryErrors,
    ::testing::Values(
        FaultCase{"reactive_11", Strategy("t", kReactive11, "CCDCD"), Periodic("CX"), "erreur 2: Xmoi: C"},
        FaultCase{"reactive_11_empty_move", Strategy("t", kReactive11, "CCDCD"), Periodic(""), "erreur 2: moi: C"},
        FaultCase{"two_moves_02", Strategy("t", kTwoMoves02, "CCCCCD"), Periodic("CCx"), "erreur 3"},
        FaultCase{"state_01e_bad_state", Strategy("t", kState01E, "CCDDD2000"), Periodic("C"), "erreur ici"},
        FaultCase{"state_01e_bad_move", Strategy("t", kState01E, "CCDDD0000"), Periodic("Cc"), "erreur ici"},
        FaultCase{"balance_11b", Strategy("t", kBalance11B, "CCCCCCCCC"), Periodic("CQ"), "erreur 2: Qmoi: C"},
        FaultCase{"reactive_12", Strategy("t", kReactive12, "CCCCCCCCCC"), Periodic("CC?"), "erreur"},
        FaultCase{"reactive_22", Strategy("t", kReactive22, std::string(18, 'C')), Periodic("CCC-"), "erreur"},
        FaultCase{"mutant_unknown_name", Strategy("t", kReactive11, "CCDCD"),
                  Strategy("m", kMutant, "Gentille#5#mechant#5#x#5#x##"), "erreur 2: moi: C"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(MoveRulesFaults, StateZeroFamilyOnlyClearsItsTwoCells) {
    World w;
    w.PlayerState.At(1, 3) = 42;
    ScriptedUi ui;
    MoveFault fault;
    EXPECT_EQ(NextMove(w, ui, Strategy("s", kState01E, "CCDDD0011"), 1, 1, fault), "C");
    EXPECT_EQ(w.PlayerState.At(1, 3), 42);
    EXPECT_EQ(w.PlayerState.At(1, 1), 0);
}

TEST(MoveRulesFaults, UnknownFamilyShowsItsCodeAndPlaysNothing) {
    World w;
    ScriptedUi ui;
    MoveFault fault;
    // The first code after the list's.
    constexpr auto kUnknown = static_cast<int16_t>(kFamilyCodeCount);
    EXPECT_EQ(NextMove(w, ui, Strategy("s", kUnknown, "CCC"), 1, 1, fault), "");
    EXPECT_FALSE(fault.Failed());
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"erreur:" + std::to_string(kUnknown)});

    // In a meeting the message comes once, and the meeting goes on with empty moves.
    ScriptedUi meetingUi;
    w.MeetingLength = 5;
    EXPECT_TRUE(PlayMeeting(w, meetingUi, Strategy("s", 0, "C"), Periodic("C")));
    EXPECT_EQ(meetingUi.Messages(), std::vector<std::string>{"erreur:0"});
    EXPECT_EQ(Moves(w, 1, 5), std::string(5, '\0'));
}

TEST(MoveRulesFaults, MalformedDefinitionsNeitherCrashNorLoop) {
    const StrategyRecord malformed[] = {
        Periodic(""),
        Strategy("g", kGradual, ""),
        Strategy("g", kGradual, "C"),
        Strategy("g", kGradual, "C5"),
        Strategy("g", kGradual, "C_"),
        Strategy("g", kGradual, "C__"),
        Strategy("n", kTitForTat, "D3"),
        Strategy("n", kTitForTat, ""),
        Strategy("m", kMutant, ""),
        Strategy("m", kMutant, "gentille"),
        Strategy("m", kMutant, "gentille#3"),
        Strategy("r", kReactive22, "C"),
        Strategy("r", kReactive11, ""),
        Strategy("e", kState01E, "C"),
    };
    // Each is played to the end of a 1000-move meeting, as either player, or stopped by a move
    // history error with its message. A played meeting holds 1000 moves of C, D or none (an empty
    // move), and the periodic opponent plays its own cycle throughout.
    const auto cycle = [](const std::string& period) {
        std::string moves;
        while (moves.size() < 1000) moves += period;
        return moves.substr(0, 1000);
    };
    const auto onlyMoves = [](const std::string& moves) {
        return moves.find_first_not_of(std::string("CD\0", 3)) == std::string::npos;
    };
    for (const auto& s : malformed) {
        SCOPED_TRACE("family " + std::to_string(s.Family) + " \"" + s.Definition + "\"");
        for (int player : {1, 2}) {
            World w;
            w.MeetingLength = 1000;
            ScriptedUi ui;
            const bool played =
                player == 1 ? PlayMeeting(w, ui, s, Periodic("CDCD")) : PlayMeeting(w, ui, Periodic("DDC"), s);
            if (!played) {
                EXPECT_FALSE(ui.Messages().empty()) << "player " << player << ": stopped without a message";
                continue;
            }
            EXPECT_TRUE(onlyMoves(Moves(w, player, 1000))) << "player " << player;
            EXPECT_EQ(Moves(w, 3 - player, 1000), cycle(player == 1 ? "CD" : "DDC")) << "player " << player;
        }
    }
    // The missing separators count as the end of the text.
    EXPECT_EQ(SplitNumberFields("C5"), (std::array<std::string, 3>{"5", "", ""}));
    EXPECT_EQ(SplitNumberFields("C12_3"), (std::array<std::string, 3>{"12", "3", ""}));
    EXPECT_EQ(SplitNumberFields("C_1_2_3"), (std::array<std::string, 3>{"_1", "2", "3"}));
    auto fields = SplitMutantFields("a#1#b");
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[1], "1");
    EXPECT_EQ(fields[2], "b");
    EXPECT_EQ(fields[3], "");
}

TEST(MoveRulesFaults, EmptyPeriodicPlaysEmptyMoves) {
    World w;
    ScriptedUi ui;
    MoveFault fault;
    EXPECT_EQ(NextMove(w, ui, Periodic(""), 3, 1, fault), "");
    EXPECT_FALSE(fault.Failed());
}

}  // namespace
}  // namespace duello
