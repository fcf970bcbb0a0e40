// List boxes as the dialogs use them: the one selected line, and a double-click anywhere in the box.
#pragma once

#include <QListWidget>
#include <QObject>
#include <functional>

namespace duello::ui {

/// The row of the selected line, -1 when no line is selected.
int SelectedRow(const QListWidget* list);

/// Calls handler on every double-click in the list, on a line or below the last one.
void OnDoubleClick(QListWidget* list, std::function<void()> handler);

}  // namespace duello::ui
