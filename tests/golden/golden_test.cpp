// Every golden case of tests/data/cases.txt gives exactly its expected text. To accept new outputs
// after a deliberate change: `make golden` (scripts/update-golden), then review the diff.
#include <gtest/gtest.h>

#include "golden/golden_cases.h"

namespace duello::golden {
namespace {

const Folders kFolders{DUELLO_TEST_DATA_DIR, DUELLO_DATA_DIR};

TEST(Golden, EveryCaseGivesItsExpectedText) {
    const std::vector<Case> cases = ReadCases(std::string(kFolders.data) + "/cases.txt");
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        std::string expected;
        try {
            expected = ReadFile(ExpectedPath(c, kFolders));
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << " (cases.txt line " << c.line << "): " << e.what() << " (run `make golden`)";
            continue;
        }
        const std::string difference = FirstDifference(expected, RunCase(c, kFolders));
        EXPECT_EQ(difference, "") << c.name << " (cases.txt line " << c.line << ") differs from "
                                  << ExpectedPath(c, kFolders) << " at " << difference;
    }
}

TEST(Golden, FirstDifferenceNamesTheLineAndShowsBothVersions) {
    EXPECT_EQ(FirstDifference("a\nb\n", "a\nb\n"), "");
    EXPECT_EQ(FirstDifference("a\nb\nc\n", "a\nx\nc\n"), "line 2\n  expected: b\n  actual:   x");
    EXPECT_EQ(FirstDifference("a\r\n", "a\n"), "line 1\n  expected: a\\r\n  actual:   a");
    EXPECT_EQ(FirstDifference("a\n", "a\nmore\n"), "line 2\n  expected: (end of text)\n  actual:   more");
    EXPECT_EQ(FirstDifference("", "x"), "line 1\n  expected: (end of text)\n  actual:   x");
}

}  // namespace
}  // namespace duello::golden
