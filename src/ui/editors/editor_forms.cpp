#include "ui/editors/editor_forms.h"

#include "ui/help/tooltips.h"

namespace duello::ui {

std::unique_ptr<EditorDialog> CreateEditor(int family, World& world, Ui& ui, QWidget* parent) {
    const EditorFamily* f = FindEditorFamily(family);
    if (!f) return nullptr;
    EditorDialog::Define define = [&world, &ui, f](const EditorInput& input) {
        return DefineStrategy(world, ui, *f, input);
    };
    std::unique_ptr<EditorDialog> editor;
    switch (f->code) {
        case kPeriodic:
        case kGradual:
        case kTitForTat: editor = CreateParameterEditor(*f, std::move(define), ui, parent); break;
        case kMutant: editor = CreateMutantEditor(*f, std::move(define), ui, parent); break;
        default: editor = CreateGridEditor(*f, std::move(define), ui, parent); break;
    }
    if (editor) AddEditorTooltips(editor.get(), f->code);
    return editor;
}

}  // namespace duello::ui
