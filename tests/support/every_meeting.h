// The tournament of a run checked against its meetings played one by one.
#pragma once

#include <gtest/gtest.h>

#include "model/world.h"
#include "sim/meeting.h"
#include "sim/run_simulation.h"

namespace duello::test {

/// Runs w from seed, and plays every ordered pair of its selection one by one in row-major order
/// on a copy started from the same seed (under noise, with the noise stream seeded as a run seeds
/// it): the run's score and cooperation tables must be those meetings', and both generators must
/// end at the same point.
inline void ExpectTheRunPlaysEveryMeetingInTurn(World w, int16_t seed) {
    const int n = w.SelectionCount();
    World plain = w;
    w.Rng.Seed(seed);
    plain.Rng.Seed(seed);
    ScriptedUi ui;
    ASSERT_TRUE(RunSimulation(w, ui));
    if (NoiseOn(plain)) SeedNoiseStream(plain);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            ASSERT_TRUE(PlayMeeting(plain, ui, plain.Selection[static_cast<std::size_t>(i)],
                                    plain.Selection[static_cast<std::size_t>(j)]));
            EXPECT_EQ(w.Run.tables.ScoreTable(i, j), ScoreOfFirst(plain)) << i << ", " << j;
            EXPECT_EQ(w.Run.tables.CooperationTable(i, j), CooperationsOfFirst(plain)) << i << ", " << j;
        }
    }
    EXPECT_EQ(w.Rng.Next(), plain.Rng.Next());
    if (NoiseOn(plain)) {
        EXPECT_EQ(w.NoiseStream(), plain.NoiseStream());
    }
}

}  // namespace duello::test
