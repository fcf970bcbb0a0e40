// Scripting the random generator with draws written as doubles: a script holds 32-bit words, and a
// draw u in [0, 1) is scripted as its word floor(u × 2^32) (Next() then gives u rounded down to a
// multiple of 2^-32).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "port/random.h"

namespace duello::test {

/// The word of a draw u in [0, 1): floor(u × 2^32). Multiplying by 2^32 is exact, and the
/// conversion cuts towards 0, which is floor for u >= 0.
constexpr uint32_t WordOf(double u) { return static_cast<uint32_t>(u * 4294967296.0); }

/// Queues the words of the draws us, in order.
inline void ScriptDraws(Random& rng, std::initializer_list<double> us) {
    for (const double u : us) rng.Script(WordOf(u));
}

}  // namespace duello::test
