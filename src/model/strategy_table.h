// Operations on StrategyTable and Selection: lookup, append, replace, delete, copy into the selection.
#pragma once

#include <string_view>
#include <vector>

#include "model/world.h"

namespace duello {

/// 0-based index of the first entry whose Name equals name exactly, -1 when there is none.
int FindByName(const std::vector<StrategyRecord>& table, std::string_view name);

/// Appends a copy of the record; false (table unchanged) when the table is full.
bool AppendStrategy(World& w, const StrategyRecord& record);

/// Copies the record over entry i (0-based).
void ReplaceStrategy(World& w, int i, const StrategyRecord& record);

/// Removes entry i (0-based), closing the gap, and every participant with the same Name.
void DeleteStrategy(World& w, int i);

/// Removes every strategy and every participant.
void DeleteAllStrategies(World& w);

/// Appends a copy of table entry i (0-based) to the selection; false when the selection is full.
bool CopyToSelection(World& w, int i);

/// Removes participant i (0-based), the later ones moving down.
void RemoveParticipant(World& w, int i);

/// The table or the selection changed under the last run: its results no longer count, and the
/// next Run computes from start.
void DropResults(World& w);

}  // namespace duello
