// Modify: the boxes of a family's editor filled from an existing strategy, so that OK without changes
// builds the same definition again. A definition that does not follow its family's layout (a file
// can hold one) fills the boxes it can; the others stay empty. Each family's split is in its file.
#pragma once

#include "editors/editor_families.h"
#include "model/strategy_record.h"

namespace duello {

/// Name, comment and the boxes of the strategy's family editor, in EditorFamily::boxes order; no boxes
/// for an unknown family code.
EditorInput EditorInputOf(const StrategyRecord& strategy);

}  // namespace duello
