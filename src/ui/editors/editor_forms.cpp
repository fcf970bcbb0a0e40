#include "ui/editors/editor_forms.h"

namespace duello::ui {

std::unique_ptr<EditorDialog> CreateEditor(int family, World& world, Ui& ui, QWidget* parent) {
    const EditorFamily* f = FindEditorFamily(family);
    if (!f) return nullptr;
    switch (f->code) {
        case kPeriodic:
        case kGradual:
        case kTitForTat: return CreateParameterEditor(*f, world, ui, parent);
        case kMutant: return CreateMutantEditor(*f, world, ui, parent);
        default: return CreateGridEditor(*f, world, ui, parent);
    }
}

}  // namespace duello::ui
