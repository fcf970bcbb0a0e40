// The ten family editors described as data: default-name prefix and the boxes that make up a
// definition, in definition order (the order the CLI fills them and Modify splits into). The
// windows' control names for them are the UI's (ui/editors/editor_controls.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace duello {

/// One box of an editor.
struct EditorBox {
    const char* startValue;  ///< design-time content ("" for an empty box)
};

struct EditorFamily {
    int16_t code;                      ///< family code 1..10
    const char* prefix;                ///< default-name prefix
    std::span<const EditorBox> boxes;  ///< in definition order
};

/// The family with this code, null for a code outside 1..10.
const EditorFamily* FindEditorFamily(int code);

/// All ten, in family-code order.
std::span<const EditorFamily> EditorFamilies();

/// What an editor holds when OK is pressed (or what Modify puts into it): Windows-1252 texts, CR LF in
/// the comment. boxes follow EditorFamily::boxes; missing boxes count as empty.
struct EditorInput {
    std::vector<std::string> boxes;
    std::string name;
    std::string comment;
};

/// The design-time contents of a family's boxes.
std::vector<std::string> StartValues(const EditorFamily& family);

}  // namespace duello
