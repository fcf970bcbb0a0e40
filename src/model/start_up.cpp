/*
 * A World's start-up state; the assignment replaces Rng too, so seeding has to follow it.
 */
#include "model/start_up.h"

namespace duello {

void StartUpDefaults(World& w) {
    w = DefaultWorld();
    w.Rng.SeedFromClock();
}

}  // namespace duello
