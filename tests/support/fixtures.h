// Small helpers shared by the core tests.
#pragma once

#include <string>

#include "model/world.h"
#include "sim/meeting.h"

namespace duello::test {

inline StrategyRecord Strategy(std::string name, int16_t family, std::string definition) {
    StrategyRecord r;
    r.Name = std::move(name);
    r.Family = family;
    r.Definition = std::move(definition);
    return r;
}

inline StrategyRecord Periodic(std::string definition) { return Strategy("per_" + definition, kPeriodic, definition); }

/// Player p's letters of moves 1..length in MoveHistory.
inline std::string Moves(const World& w, int p, int length) {
    std::string s;
    for (int k = 1; k <= length; ++k) s += w.History.At(k, p);
    return s;
}

}  // namespace duello::test
