// The confrontation play: one meeting of a chosen length between the two strategies of the pair.
#pragma once

#include <optional>
#include <string>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

struct ConfrontationResult {
    std::string moves1;  ///< player 1's move letters, one per move (0 for an empty move)
    std::string moves2;
    int32_t total1 = 0;
    int32_t total2 = 0;
};

/// The length typed for a confrontation, or nothing (after a message) when it is not a whole
/// number from 1 to 1000.
std::optional<int> ConfrontationLength(Ui& ui, const std::string& text);

/// Plays length moves (1..1000) of pair entry 1 (player 1) against pair entry 2 into MoveHistory
/// and scores both players. Nothing when a move history error stopped it (its message shown).
std::optional<ConfrontationResult> PlayConfrontation(World& w, Ui& ui, int length);

}  // namespace duello
