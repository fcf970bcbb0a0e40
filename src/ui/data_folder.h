// Where the program's data lie: default.def and the example meetings sit beside the program in a
// build, and in share/duello/ once installed.
#pragma once

#include <QString>

namespace duello::ui {

/// The program's folder when it holds default.def; otherwise the installed data folder
/// (share/duello beside the bin/ folder of the program) when that holds it; otherwise the
/// program's folder.
QString DataFolder();

/// True when the data come from the installed data folder, not from the program's folder.
bool DataInstalledApart();

}  // namespace duello::ui
