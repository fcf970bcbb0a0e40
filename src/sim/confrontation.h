// The confrontation play: one meeting of a chosen length between the two strategies of the pair.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

struct ConfrontationResult {
    std::string moves1;  ///< player 1's move letters, one per move (0 for an empty move)
    std::string moves2;
    int32_t total1 = 0;
    int32_t total2 = 0;
    std::vector<bool> changed1;  ///< per move: player 1's move was changed by noise (all false without noise)
    std::vector<bool> changed2;
};

/// Plays length moves (1..1000) of pair entry 1 (player 1) against pair entry 2 into MoveHistory
/// and scores both players. Nothing when a move history error stopped it (its message shown).
/// While Noise > 0 the noise stream is first seeded from one draw of Rng; while Continuation < 1 the
/// ending stream is then seeded from the next draw and its first draw cuts the meeting as a run's
/// first meeting would be cut (the result then holds fewer moves than length).
std::optional<ConfrontationResult> PlayConfrontation(World& w, Ui& ui, int length);

}  // namespace duello
