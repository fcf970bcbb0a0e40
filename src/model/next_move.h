// NextMove: the move a strategy plays at move n as player me, from the moves played so far.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/move_rules.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

/// The three numbers of a gradual or n TIT FOR p TAT k definition: the texts between the "_"
/// separators, the first searched from position 3. A missing separator counts as the end of the text.
std::array<std::string, 3> SplitNumberFields(std::string_view definition);

/// The eight "#"-terminated fields of a mutant definition; a missing "#" counts as the end of the text.
std::array<std::string, 8> SplitMutantFields(std::string_view definition);

/// Move n (1..1000) of strategy as player me (1 or 2): "C" or "D", or empty text.
/// A move history the rules cannot read fills fault and gives empty text; an unknown family
/// shows "erreur:" + code and gives empty text.
std::string NextMove(World& w, Ui& ui, const StrategyRecord& strategy, int n, int me, MoveFault& fault);

}  // namespace duello
