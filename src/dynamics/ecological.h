// The ecological evolution: each generation shares the first generation's individuals out in
// proportion to each participant's fitness against every other individual, until nothing changes.
#pragma once

#include "dynamics/dynamics.h"

namespace duello {

/// The ecological evolution, named "ecological".
const Dynamics& EcologicalDynamics();

}  // namespace duello
