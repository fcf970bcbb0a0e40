// The OK action shared by the family editors and duello-cli define: run the family's checks, show
// their messages, and store the strategy when none failed.
#pragma once

#include "editors/editor_checks.h"
#include "editors/store_strategy.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

enum class DefineOutcome {
    Stored,    ///< appended or replaced: the editor closes
    Declined,  ///< every overwrite question answered No: nothing stored, the editor closes all the same
    Refused,   ///< a check failed or the table is full: nothing stored, the editor stays open as typed
};

struct DefineResult {
    DefineOutcome outcome = DefineOutcome::Refused;
    StrategyRecord record;  ///< the record the boxes made
};

/// Whether the editor closes after this outcome.
inline bool EditorCloses(DefineOutcome outcome) { return outcome != DefineOutcome::Refused; }

/// Checks the boxes of the family's editor, shows each failed check's message in order, and hands the
/// record to StoreStrategy when no check failed.
DefineResult DefineStrategy(World& w, Ui& ui, const EditorFamily& family, const EditorInput& input);

}  // namespace duello
