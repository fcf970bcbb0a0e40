/*
 * Scans the whole table for clashes with the record, and appends it only when the scan found none.
 */
#include "editors/store_strategy.h"

#include "model/strategy_table.h"

namespace duello {

StoreOutcome StoreStrategy(World& w, Ui& ui, const StrategyRecord& record) {
    bool asked = false;
    bool replaced = false;
    for (int i = 0; i < w.StrategyCount(); ++i) {
        const StrategyRecord& entry = w.StrategyTable[static_cast<std::size_t>(i)];
        // Once a question has been asked only an equal name counts, so a later entry that merely
        // has the same definition is passed over.
        const bool clash = (!asked && SameStrategy(entry, record)) || entry.Name == record.Name;
        if (!clash) continue;
        const bool yes = ui.Ask(kOverwriteQuestion + entry.Name, kOverwriteTitle);
        asked = true;
        if (yes) {
            ReplaceStrategy(w, i, record);
            replaced = true;
        }
    }
    // Answering No ends here too, so a declined record never reaches the append below.
    if (asked) return replaced ? StoreOutcome::Replaced : StoreOutcome::Declined;
    if (!AppendStrategy(w, record)) {
        ui.Message("The strategy table is full (" + std::to_string(kStrategyCapacity) +
                   " strategies): delete a strategy before storing " + record.Name + ".");
        return StoreOutcome::TableFull;
    }
    return StoreOutcome::Appended;
}

}  // namespace duello
