#include "files/data_folder.h"

#include <filesystem>
#include <system_error>

namespace duello {

namespace {

bool HoldsDefaults(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::exists(folder / "default.def", ec);
}

}  // namespace

std::string InstalledDataFolder(const std::string& programFolder) {
    return (std::filesystem::path(programFolder) / DUELLO_RELATIVE_DATADIR).lexically_normal().string();
}

bool DataInstalledApart(const std::string& programFolder) {
    return !HoldsDefaults(programFolder) && HoldsDefaults(InstalledDataFolder(programFolder));
}

std::string DataFolder(const std::string& programFolder) {
    return DataInstalledApart(programFolder) ? InstalledDataFolder(programFolder) : programFolder;
}

}  // namespace duello
