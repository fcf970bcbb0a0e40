// The Moran process as a run's dynamic: a finite population in which one individual, chosen in
// proportion to its fitness, reproduces at every step and one chosen uniformly dies.
#pragma once

#include "dynamics/dynamics.h"

namespace duello {

/// The Moran process, named "moran". Its figures: "steps" (birth-death steps taken) and "fixedType"
/// (0-based participant holding every individual at the end, -1 when none).
const Dynamics& MoranDynamics();

}  // namespace duello
