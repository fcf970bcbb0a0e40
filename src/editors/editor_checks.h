// The checks each family editor runs on OK, turning the texts of its boxes into a StrategyRecord and
// the ordered list of messages of the checks that failed. Each family's checks are in its file.
#pragma once

#include "editors/editor_families.h"
#include "families/family_parts.h"
#include "model/strategy_record.h"

namespace duello {

/// Runs the checks of the family's editor, in their order, on what its boxes hold. family is one of the list.
EditorCheck CheckEditor(const EditorFamily& family, const EditorInput& input);

}  // namespace duello
