// Where a run's random numbers start: enough, with the selection and the parameters, to repeat it.
#pragma once

#include <cstdint>

namespace duello {

struct RunStart {
    uint32_t seed = 1;  ///< the main generator's 32-bit seed (a 16-bit seed s is SeedOf16(s))
    uint64_t skip = 0;  ///< draws taken or discarded after seeding, before the run
    double noise = 0;   ///< World::Noise for the run, 0..1
};

}  // namespace duello
