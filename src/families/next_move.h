// NextMove: the move a strategy plays at move n as player me, from the moves played so far; and
// Compile, which parses a strategy once for the meeting loops.
#pragma once

#include <string>

#include "families/family_list.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

/// The strategy parsed by its family (an unknown family: the common part only).
CompiledStrategy Compile(const StrategyRecord& strategy);

/// Move n (1..1000) of strategy as player me (1 or 2): "C" or "D", or empty text.
/// A move history the rules cannot read fills fault and gives empty text; an unknown family
/// shows "erreur:" + code and gives empty text.
std::string NextMove(World& w, Ui& ui, const StrategyRecord& strategy, int n, int me, MoveFault& fault);

}  // namespace duello
