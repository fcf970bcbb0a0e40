/*
 * Fills, empties and prints the world's selection, with the capacity checked before each copy.
 */
#include "sim/selection.h"

#include <algorithm>

#include "model/strategy_table.h"

namespace duello {

bool AddParticipant(World& w, Ui& ui, int tableIndex) {
    if (w.SelectionCount() >= kSelectionCapacity) {
        ui.Message(kTooManySelected);
        return false;
    }
    return CopyToSelection(w, tableIndex);
}

int AddAllParticipants(World& w, Ui& ui) {
    int added = 0;
    bool told = false;
    for (int v = 0; v < w.StrategyCount(); ++v) {
        if (w.SelectionCount() < kSelectionCapacity) {
            added += CopyToSelection(w, v) ? 1 : 0;
        } else if (!told) {
            // The loop goes on after the selection is full, so the flag keeps the message to one.
            ui.Message(kTooManySelected);
            told = true;
        }
    }
    return added;
}

void RemoveAllParticipants(World& w) { w.Selection.clear(); }

std::string ParticipantLine(const StrategyRecord& participant, int blanks) {
    return std::to_string(participant.Population) + std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ') +
           participant.Name;
}

std::string PopulationExcerpt(std::string_view line) {
    // Without a blank, find gives npos and the minimum turns it into the whole line.
    const std::size_t number = std::min(line.find(' '), line.size());
    // "50   Name" gives "50" and two blanks; "12345 Name" gives "12345".
    return std::string(line.substr(0, std::max<std::size_t>(4, number)));
}

}  // namespace duello
