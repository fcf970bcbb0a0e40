// The control names of the ten family editors: the dialog, its "&Define" menu item, its comment
// box and its definition boxes in definition order (the order of EditorFamily::boxes).
#pragma once

#include <cstdint>
#include <span>

namespace duello::ui {

struct EditorControls {
    int16_t code;                        ///< family code 1..10
    const char* form;                    ///< object name of the editor dialog
    const char* menuItem;                ///< object name of its "&Define" item
    const char* commentBox;              ///< object name of the comment box
    std::span<const char* const> boxes;  ///< object names of the boxes: Text1, Combo1, dure1, ...
};

/// The controls of the family with this code, null for a code outside 1..10.
const EditorControls* FindEditorControls(int code);

/// All ten, in family-code order.
std::span<const EditorControls> AllEditorControls();

}  // namespace duello::ui
