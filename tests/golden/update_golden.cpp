// Writes the expected text of every golden case from what duello-cli does now, and removes expected
// files whose case is gone. Run through `make golden`; review the diff before committing it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "golden/golden_cases.h"

// The data and examples folders may be given as arguments, in that order. An exception ends the
// run with status 1; files already rewritten stay so, but no expected file has been removed if a
// case failed.
int main(int argc, char** argv) {
    using namespace duello::golden;
    namespace fs = std::filesystem;
    const Folders folders{argc > 1 ? argv[1] : DUELLO_TEST_DATA_DIR, argc > 2 ? argv[2] : DUELLO_DATA_DIR};
    try {
        int changed = 0;
        std::set<std::string> written;
        const auto cases = ReadCases(folders.data + "/cases.txt");
        fs::create_directories(fs::path(folders.data) / "expected");
        for (const Case& c : cases) {
            const std::string path = ExpectedPath(c, folders), text = RunCase(c, folders);
            // Recorded before the unchanged case is skipped below; otherwise the final loop would
            // delete its file.
            written.insert(fs::path(path).filename().string());
            std::string old;
            try {
                // A file that cannot be read counts as empty, so a new case gets its file written.
                old = ReadFile(path);
            } catch (const std::exception&) {
            }
            if (old == text && fs::exists(path)) continue;
            std::ofstream(path, std::ios::binary) << text;
            std::cout << "updated " << c.name << '\n';
            ++changed;
        }
        // This runs only after the whole list has been rendered, when the set holds the file name
        // of every case.
        for (const auto& e : fs::directory_iterator(fs::path(folders.data) / "expected")) {
            if (!written.count(e.path().filename().string())) {
                fs::remove(e.path());
                std::cout << "removed " << e.path().filename().string() << '\n';
                ++changed;
            }
        }
        std::cout << cases.size() << " cases, " << changed << " files changed\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
