#include "port/random.h"

#include <chrono>

namespace duello {

void Random::SeedFromClock() {
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    auto mixed = static_cast<uint64_t>(ticks);
    engine_.seed(static_cast<uint32_t>(mixed ^ (mixed >> 32)));
}

int16_t Random::ClockValue() {
    using namespace std::chrono;
    // Milliseconds of the current minute plus the minute, folded into 1..32767.
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto value = static_cast<int16_t>(ms % 32767 + 1);
    return value;
}

}  // namespace duello
