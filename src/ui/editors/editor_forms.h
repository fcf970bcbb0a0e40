// The ten family editors: each family's boxes laid out in the shared editor frame.
#pragma once

#include <QWidget>
#include <memory>

#include "ui/editors/editor_dialog.h"

namespace duello::ui {

/// The editor of a family code 1..10 with its design-time contents; null for another code. Its OK
/// defines the strategy in world through DefineStrategy.
std::unique_ptr<EditorDialog> CreateEditor(int family, World& world, Ui& ui, QWidget* parent);

// One per layout kind (grid_editors.cpp, parameter_editors.cpp, mutant_editor.cpp).
std::unique_ptr<EditorDialog> CreateGridEditor(const EditorFamily& family, EditorDialog::Define define, Ui& ui,
                                               QWidget* parent);
std::unique_ptr<EditorDialog> CreateParameterEditor(const EditorFamily& family, EditorDialog::Define define, Ui& ui,
                                                    QWidget* parent);
std::unique_ptr<EditorDialog> CreateMutantEditor(const EditorFamily& family, EditorDialog::Define define, Ui& ui,
                                                 QWidget* parent);

}  // namespace duello::ui
