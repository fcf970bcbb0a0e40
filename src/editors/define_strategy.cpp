#include "editors/define_strategy.h"

namespace duello {

DefineResult DefineStrategy(World& w, Ui& ui, const EditorFamily& family, const EditorInput& input) {
    EditorCheck check = CheckEditor(family, input);
    DefineResult result;
    result.record = check.record;
    for (const auto& m : check.messages) ui.Message(m);
    if (check.error) return result;
    switch (StoreStrategy(w, ui, check.record)) {
        case StoreOutcome::Appended:
        case StoreOutcome::Replaced: result.outcome = DefineOutcome::Stored; break;
        case StoreOutcome::Declined: result.outcome = DefineOutcome::Declined; break;
        case StoreOutcome::TableFull: result.outcome = DefineOutcome::Refused; break;
    }
    return result;
}

}  // namespace duello
