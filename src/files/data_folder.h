// Where the program's data lie: default.def and the example meetings sit beside the program in a
// build, and in share/duello/ beside the program's bin/ folder once installed. The GUI and the CLI
// look for them through these functions, so that both find the same files.
#pragma once

#include <string>

namespace duello {

/// The installed data folder as seen from the program's folder (share/duello beside its bin/).
std::string InstalledDataFolder(const std::string& programFolder);

/// True when the program's folder has no default.def and the installed data folder has one.
bool DataInstalledApart(const std::string& programFolder);

/// The program's folder when it holds default.def; otherwise the installed data folder when that
/// holds it; otherwise the program's folder.
std::string DataFolder(const std::string& programFolder);

}  // namespace duello
