// The ecological evolution: each generation shares the first generation's individuals out in
// proportion to each participant's fitness against every other individual, until nothing changes.
#pragma once

#include "dynamics/dynamics.h"

namespace duello {

/// The ecological evolution, named "ecological".
const Dynamics& EcologicalDynamics();

/// CooperationTable as doubles, [i][j] for participants i, j.
using CooperationDoubles = double[kSelectionCapacity][kSelectionCapacity];

/// The cooperation rate, in percent, of a generation played by the populations pop[0..n-1] as the
/// ecological evolution counts it: every individual meets every other one (coop[i][j] "C" moves of i
/// against j), over the moves of firstTotal individuals, or of pop's own total when it holds more.
/// When the meetings end at random, lengths[i][j] gives the moves of meeting (i, j) and the moves are
/// those the generation plays: the sum of pop[i] (pop[j] - [i = j]) lengths[i][j].
float GenerationCooperationRate(const double* pop, int n, const CooperationDoubles& coop, int meetingLength,
                                double firstTotal, const CooperationDoubles* lengths = nullptr);

/// The meeting lengths of a round robin whose meetings ended at random, as doubles; false (and
/// nothing filled) when every meeting lasted the meeting length.
bool LengthDoubles(const RoundRobin& t, CooperationDoubles& lengths);

}  // namespace duello
