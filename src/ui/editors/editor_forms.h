// The family editors: one dialog built from a family's description (families/), its boxes laid out
// as the family's layout says (a grid of situations, sentences, or a combo table).
#pragma once

#include <QWidget>
#include <memory>

#include "ui/editors/editor_dialog.h"

namespace duello::ui {

/// The editor of a family code of the list with its design-time contents; null for another code. Its
/// OK defines the strategy in world through DefineStrategy.
std::unique_ptr<EditorDialog> CreateEditor(int family, World& world, Ui& ui, QWidget* parent);

}  // namespace duello::ui
