// The family editors as data: each family's description (families/), reached by code. The
// windows lay them out from it (ui/editors/).
#pragma once

#include <span>

#include "families/family_list.h"

namespace duello {

/// The family with this code, null for an unknown code.
inline const EditorFamily* FindEditorFamily(int code) { return FindFamily(code); }

/// All families, in code order.
inline std::span<const EditorFamily> EditorFamilies() { return AllFamilies(); }

}  // namespace duello
