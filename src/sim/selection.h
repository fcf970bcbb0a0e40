// Composing the selection as the selection dialog does: adding participants within the capacity,
// the lines that list them and the population text handed to the population dialog.
#pragma once

#include <string>
#include <string_view>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kTooManySelected = "There are to many selected strategies";

/// Separators between population and name: lines of a rebuilt list use three blanks, lines
/// appended by Add or Add all four.
inline constexpr int kRebuiltSeparator = 3;
inline constexpr int kAppendedSeparator = 4;

/// Add: with the selection full, the capacity message and nothing added; otherwise table entry
/// tableIndex (0-based) is copied into the selection, when it designates one. True when added.
bool AddParticipant(World& w, Ui& ui, int tableIndex);

/// Add all: every table entry in order while the selection has room; the capacity message once
/// when it is full. The number of participants added.
int AddAllParticipants(World& w, Ui& ui);

/// Subtract all: the selection is emptied.
void RemoveAllParticipants(World& w);

/// The line of a participant in the selected list: population, blanks, name.
std::string ParticipantLine(const StrategyRecord& participant, int blanks);

/// The population text of a participant line handed to the population dialog: its first four
/// characters, or the whole leading number when that is longer.
std::string PopulationExcerpt(std::string_view line);

}  // namespace duello
