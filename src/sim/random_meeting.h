// Random strategies and the composition of a random meeting.
#pragma once

#include <cstdint>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

/// Fills record with a random strategy of the family (one the random generator draws): name prefix,
/// definition, comment, population 100. Any other family only sets the comment and the population.
void MakeRandomStrategy(World& w, int16_t family, StrategyRecord& record);

/// Composes the selection of a random meeting as the "Random meeting" command does: drops the
/// "AL" strategies an earlier random meeting left at the end of the table (when random strategies
/// are asked for), draws the number of strategies, the strategies (from the table, all different,
/// or new random ones appended to the table) and their populations. Clears ResultsValid.
/// Refuses, after a message and with the selection unchanged, a meeting whose draws cannot
/// succeed. Returns true when the selection holds the new meeting.
bool ComposeRandomMeeting(World& w, Ui& ui);

}  // namespace duello
