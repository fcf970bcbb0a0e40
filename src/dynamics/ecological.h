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
float GenerationCooperationRate(const double* pop, int n, const CooperationDoubles& coop, int meetingLength,
                                double firstTotal);

}  // namespace duello
