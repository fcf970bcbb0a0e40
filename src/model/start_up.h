// The values every parameter and table takes when the program starts.
#pragma once

#include "model/world.h"

namespace duello {

/// Resets the tables, the results and every parameter to their start-up values and seeds the
/// random generator from the clock. Reading "default.def" is the caller's business.
void StartUpDefaults(World& w);

}  // namespace duello
