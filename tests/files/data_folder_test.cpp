// Where the GUI and the CLI look for default.def and the example meetings: beside the program in a
// build, in share/duello beside its bin/ folder once installed.
#include <filesystem>
#include <gtest/gtest.h>

#include "files/data_folder.h"
#include "support/temp_folder.h"

namespace duello {
namespace {

namespace fs = std::filesystem;

// An installed tree: the program in bin/, the data in share/duello/; Put writes a default.def.
struct Layout {
    test::TempFolder root;
    std::string bin = root.File("bin");
    std::string data = root.File("share/duello");
    Layout() {
        fs::create_directories(bin);
        fs::create_directories(data);
    }
    void Put(const std::string& folder) const { root.Write(folder + "/default.def", "x"); }
};

TEST(DataFolder, IsTheProgramsFolderWhenItHoldsDefaultDef) {
    Layout l;
    l.Put("bin");
    l.Put("share/duello");
    EXPECT_FALSE(DataInstalledApart(l.bin));
    EXPECT_EQ(DataFolder(l.bin), l.bin);
}

TEST(DataFolder, IsTheInstalledFolderWhenOnlyItHoldsDefaultDef) {
    Layout l;
    l.Put("share/duello");
    EXPECT_EQ(InstalledDataFolder(l.bin), l.data);
    EXPECT_TRUE(DataInstalledApart(l.bin));
    EXPECT_EQ(DataFolder(l.bin), l.data);
}

TEST(DataFolder, StaysTheProgramsFolderWhenNeitherHoldsDefaultDef) {
    Layout l;
    EXPECT_FALSE(DataInstalledApart(l.bin));
    EXPECT_EQ(DataFolder(l.bin), l.bin);
}

}  // namespace
}  // namespace duello
