#include "port/random.h"

#include <chrono>

namespace duello {

void Random::SeedFromClock() {
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    auto mixed = static_cast<uint64_t>(ticks);
    Seed32(static_cast<uint32_t>(mixed ^ (mixed >> 32)));
}

int16_t Random::ClockValue() {
    using namespace std::chrono;
    // The clock in milliseconds, folded into 1..32767.
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<int16_t>(ms % 32767 + 1);
}

}  // namespace duello
