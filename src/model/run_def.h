// The input of a run: its participants, its parameters, where its random numbers start and the
// dynamic that turns the round robin's tables into generations. A single run, a sweep's run and the
// run details all start from one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/run_start.h"
#include "model/strategy_record.h"

namespace duello {

/// Points received by the player whose move is named first.
struct PayoffMatrix {
    int16_t R = 3;  ///< both cooperate
    int16_t S = 0;  ///< I cooperate, the other defects
    int16_t T = 5;  ///< I defect, the other cooperates
    int16_t P = 1;  ///< both defect
};

/// The dynamic of a run when none is chosen.
inline constexpr const char* kDefaultDynamics = "ecological";

/// The Moran process's settings.
struct MoranSettings {
    /// Intensity of selection w, 0 < w <= 1: an individual's fitness is 1 - w + w * its mean payoff per move.
    double intensity = 1;
    /// Mutation rate 0..1: the chance that an offspring is of a participant drawn at random.
    double mutation = 0;
    /// Generations (N steps each) at most, 1..1000000.
    int32_t generations = 1000;
};

enum class Neighbourhood {
    kMoore,       ///< the 8 surrounding cells
    kVonNeumann,  ///< the 4 orthogonal cells
};

enum class StartPattern {
    kRandom,   ///< counts in proportion to the populations, cells shuffled with the spatial stream
    kInvader,  ///< participant 1 everywhere, participant 2 in the centre cell
};

/// The spatial game's settings.
struct SpatialSettings {
    /// Cells across and down, 1..2048 each; the lattice is a torus.
    int32_t width = 50;
    int32_t height = 50;
    Neighbourhood neighbourhood = Neighbourhood::kMoore;
    /// A cell also scores its meeting with itself.
    bool selfPlay = true;
    StartPattern pattern = StartPattern::kRandom;
    /// Generations at most, 1..100000; a generation that changes no cell ends the run.
    int32_t generations = 200;
};

/// Which dynamic a run uses, and the settings each dynamic reads for itself.
struct DynamicsSettings {
    /// The name the dynamic is found by (see dynamics/dynamics.h).
    std::string name = kDefaultDynamics;
    /// ecological: generations computed at most, 1..kGenerationLimit.
    int16_t generationLimit = kGenerationLimit;
    /// moran: its settings.
    MoranSettings moran;
    /// spatial: its settings.
    SpatialSettings spatial;
};

/// Everything a run is made of. Participants are 0-based in selection order.
struct RunDef {
    /// The participants with their definitions and populations (individuals at the start).
    std::vector<StrategyRecord> participants;
    /// Points per move pair.
    PayoffMatrix payoff;
    /// Moves per meeting, 1..kMaxMeetingLength.
    int16_t meetingLength = 100;
    /// The main generator's seed, the draws taken before the run, and the noise (0..1).
    RunStart start;
    /// "lunatique" and random letters may also give "R".
    bool includeRandomLetter = false;
    /// Probability 0 < delta <= 1 that a meeting goes on after each move (the shadow of the future);
    /// 1: every meeting lasts meetingLength moves.
    double continuation = 1;
    /// The dynamic after the round robin, and its settings.
    DynamicsSettings dynamics;

    int Count() const { return static_cast<int>(participants.size()); }
};

}  // namespace duello
