// Memory one's draws: C exactly when u = word / 2^32 is below p, one draw only for a probability
// strictly between 0 and 1, player 1's before player 2's; and whole meetings and runs mixing it with
// "R" letters and noise against the plain reading.
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

#include "families/family_list.h"
#include "families/next_move.h"
#include "sim/meeting.h"
#include "support/every_meeting.h"
#include "support/fixtures.h"
#include "support/plain_reading.h"

namespace duello {
namespace {

using test::Strategy;

constexpr double kTwo32 = 4294967296.0;

// Every probability the editor accepts, and the words on both sides of its threshold and at random:
// the word decides C exactly when word / 2^32 < p, read in doubles.
TEST(MemoryOne, AWordGivesCExactlyWhenItsDrawIsBelowTheProbability) {
    std::mt19937 gen(11);
    for (int k = 1; k < 10000; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "0.%04d", k);
        const double p = NumberOf(text);
        ASSERT_DOUBLE_EQ(p, k / 10000.0) << text;
        const uint64_t threshold = memory_one::ThresholdOf(p);
        ASSERT_GE(threshold, 1u);
        ASSERT_LE(threshold, uint64_t{1} << 32);
        std::vector<uint32_t> words{static_cast<uint32_t>(threshold - 1), static_cast<uint32_t>(gen()), 0u,
                                    0xFFFFFFFFu};
        if (threshold < (uint64_t{1} << 32)) words.push_back(static_cast<uint32_t>(threshold));
        for (uint32_t word : words) {
            const char expected = static_cast<double>(word) / kTwo32 < p ? 'C' : 'D';
            ASSERT_EQ(memory_one::MoveOfWord(word, threshold), expected) << text << " word " << word;
        }
    }
    // A probability of a whole number of 2^-32 steps: the word equal to it is not below it.
    EXPECT_EQ(memory_one::ThresholdOf(0.25), uint64_t{1} << 30);
    EXPECT_EQ(memory_one::MoveOfWord((1u << 30) - 1, uint64_t{1} << 30), 'C');
    EXPECT_EQ(memory_one::MoveOfWord(1u << 30, uint64_t{1} << 30), 'D');
    // Every word is below the largest double under 1.
    EXPECT_EQ(memory_one::ThresholdOf(std::nextafter(1.0, 0.0)), uint64_t{1} << 32);
    EXPECT_EQ(memory_one::MoveOfWord(0xFFFFFFFFu, uint64_t{1} << 32), 'C');
}

// A probability of 0 or 1 (or beyond) takes no draw; one strictly between takes exactly one per move.
TEST(MemoryOne, OnlyProbabilitiesStrictlyBetweenZeroAndOneDraw) {
    struct Case {
        const char* definition;
        uint64_t draws;  // in 50 moves against always cooperate
    };
    for (const Case c : {Case{"1_1_0_1_0", 0}, Case{"0_1_1_1_1", 0}, Case{"1_2_-1_5_-3", 0}, Case{"0.5_1_1_1_1", 1},
                         Case{"1_0.5_0.5_0.5_0.5", 49}, Case{"0.5_0.5_1_0.5_1", 50}}) {
        World w;
        w.MeetingLength = 50;
        w.Rng.Seed32(5);
        ScriptedUi ui;
        ASSERT_TRUE(PlayMeeting(w, ui, Strategy("m", kMemoryOne, c.definition), test::Periodic("C")));
        EXPECT_EQ(w.Rng.Draws(), c.draws) << c.definition;
        EXPECT_EQ(Compile(Strategy("m", kMemoryOne, c.definition)).usesRandom, c.draws > 0) << c.definition;
    }
}

// Player 1 draws before player 2 at each move, each from the main generator's words in turn.
TEST(MemoryOne, Player1DrawsBeforePlayer2) {
    World w;
    w.MeetingLength = 3;
    w.Rng.Seed32(77);
    Random copy;
    copy.Seed32(77);
    ScriptedUi ui;
    // Player 1 cooperates with probability 0.5 at every move, player 2 with 0.25.
    ASSERT_TRUE(PlayMeeting(w, ui, Strategy("a", kMemoryOne, "0.5_0.5_0.5_0.5_0.5"),
                            Strategy("b", kMemoryOne, "0.25_0.25_0.25_0.25_0.25")));
    for (int k = 1; k <= 3; ++k) {
        const uint32_t first = copy.NextWord(), second = copy.NextWord();
        EXPECT_EQ(w.History.At(k, 1), first < (1u << 31) ? 'C' : 'D') << k;
        EXPECT_EQ(w.History.At(k, 2), second < (1u << 30) ? 'C' : 'D') << k;
    }
}

// Memory one among players of "R" letters and lunatique, with and without noise and the R letter
// option: every executed move, both streams and the state rows as the plain reading has them.
TEST(MemoryOne, MeetingsWithRandomLettersAndNoiseFollowThePlainReading) {
    const std::vector<StrategyRecord> players = {
        Strategy("gtft", kMemoryOne, "1_1_0.3333_1_0.3333"),
        Strategy("extort", kMemoryOne, "1_0.9_0.55_0.3_0"),
        Strategy("random", kMemoryOne, "0.5_0.5_0.5_0.5_0.5"),
        Strategy("wsls", kMemoryOne, "1_1_0_0_1"),
        Strategy("R", kPeriodic, "R"),
        Strategy("CRD", kPeriodic, "CRD"),
        Strategy("tft with R", kReactive11, "CCRCD"),
        Strategy("lunatic", kMutant, "tit_for_tat#3#lunatique#0#gentille#0#lunatique##"),
        Strategy("gradual", kGradual, "R1_2_1"),
    };
    std::mt19937 gen(2211);
    int compared = 0;
    for (double noise : {0.0, 0.05, 0.3}) {
        for (const StrategyRecord& a : players) {
            for (const StrategyRecord& b : players) {
                if (a.Family != kMemoryOne && b.Family != kMemoryOne) continue;
                const int length = 1 + static_cast<int>(gen() % 400);
                const bool includeR = gen() % 2 == 0;
                const uint32_t seed = static_cast<uint32_t>(gen());
                World w;
                w.MeetingLength = static_cast<int16_t>(length);
                w.RandomMeeting.IncludeRandomLetter = includeR;
                w.Noise = noise;
                w.Rng.Seed32(seed);
                if (NoiseOn(w)) SeedNoiseStream(w);
                ScriptedUi ui;
                ASSERT_TRUE(PlayMeeting(w, ui, a, b));

                Random plainRng;
                plainRng.Seed32(seed);
                plain::PlainWorld p;
                p.rng = &plainRng;
                p.includeR = includeR;
                int played = 0;
                SCOPED_TRACE(a.Name + " against " + b.Name + ", noise " + std::to_string(noise));
                if (noise > 0) {
                    plain::PlainNoise n{std::mt19937(static_cast<uint32_t>(plainRng.Next() * kTwo32)), noise};
                    ASSERT_EQ(plain::PlainNoisyMeeting(p, n, a, b, length, played), "");
                    ASSERT_EQ(w.NoiseStream(), n.stream());
                } else {
                    std::string error;
                    for (int k = 1; k <= length; ++k) {
                        p.history[{k, 1}] = plain::PlainNextMove(p, a, k, 1, error);
                        p.history[{k, 2}] = plain::PlainNextMove(p, b, k, 2, error);
                    }
                    played = length;
                    ASSERT_EQ(error, "");
                }
                ASSERT_EQ(played, length);
                for (int k = 1; k <= length; ++k)
                    for (int pl = 1; pl <= 2; ++pl)
                        ASSERT_EQ(rules::Letter(w.History.At(k, pl)), (p.history[{k, pl}])) << "move " << k;
                ASSERT_EQ(w.Rng.Next(), plainRng.Next());
                for (int pl = 1; pl <= 2; ++pl)
                    for (int cell = 1; cell <= 3; ++cell) ASSERT_EQ(w.PlayerState.At(pl, cell), p.state[pl][cell]);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 3 * (9 * 9 - 5 * 5));
}

// A run of memory one players beside deterministic ones: no meeting is copied from its mirror when
// one of its players draws, and the draws follow the row-major order of the meetings.
TEST(MemoryOne, ARunPlaysEveryMeetingInTurn) {
    for (double noise : {0.0, 0.02}) {
        World w;
        w.MeetingLength = 200;
        w.Noise = noise;
        for (const StrategyRecord& s :
             {Strategy("gtft", kMemoryOne, "1_1_0.3333_1_0.3333"), Strategy("tft", kMemoryOne, "1_1_0_1_0"),
              Strategy("R", kPeriodic, "R"), Strategy("joss", kMemoryOne, "1_0.9_0_0.9_0"),
              Strategy("alld", kPeriodic, "D")})
            w.Selection.push_back(s);
        test::ExpectTheRunPlaysEveryMeetingInTurn(w, 31);
    }
}

}  // namespace
}  // namespace duello
