// Where the program's data lie (files/data_folder.h), seen from the running program's folder.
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
