#include "ui/editors/editor_forms.h"

#include "ui/help/tooltips.h"

namespace duello::ui {

std::unique_ptr<EditorDialog> CreateEditor(int family, World& world, Ui& ui, QWidget* parent) {
    const EditorFamily* f = FindEditorFamily(family);
    if (!f) return nullptr;
    std::unique_ptr<EditorDialog> editor;
    switch (f->code) {
        case kPeriodic:
        case kGradual:
        case kTitForTat: editor = CreateParameterEditor(*f, world, ui, parent); break;
        case kMutant: editor = CreateMutantEditor(*f, world, ui, parent); break;
        default: editor = CreateGridEditor(*f, world, ui, parent); break;
    }
    if (editor) AddEditorTooltips(editor.get(), f->code);
    return editor;
}

}  // namespace duello::ui
