// StoreStrategy: puts a strategy defined in an editor into StrategyTable, asking before it overwrites one.
#pragma once

#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kOverwriteQuestion = "Do you want to overwrite the strategy ";
inline constexpr const char* kOverwriteTitle = "Error";

enum class StoreOutcome {
    Appended,   ///< no clash: the record is the new last entry
    Replaced,   ///< at least one overwrite question was answered Yes
    Declined,   ///< every overwrite question was answered No: nothing changed
    TableFull,  ///< no clash and no room left: refused with a message, nothing changed
};

/// An entry clashes when it has the record's name, or (for the first such entry only) its family and
/// definition. Each clash asks "Do you want to overwrite the strategy <existing name>" (titled "Error");
/// Yes copies the record over that entry in place. After any question nothing is appended.
StoreOutcome StoreStrategy(World& w, Ui& ui, const StrategyRecord& record);

}  // namespace duello
