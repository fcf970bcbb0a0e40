// Line ends on reading, joining paths, splitting multi-line texts.
#include <gtest/gtest.h>

#include "files/text_lines.h"

namespace duello {
namespace {

// Checks how texts are cut at line breaks and how a folder and a file name are joined; "\r\n"
// counts as one break, and a last line without a break is still delivered.
TEST(LineReader, LinesEndAtCrLfOrCrLf) {
    LineReader in("a\r\nb\rc\nd");
    std::string line;
    std::vector<std::string> lines;
    while (in.Next(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(in.AtEnd());
}

// The break after x ends the third line and opens no fourth.
TEST(LineReader, EmptyLinesAreLines) {
    LineReader in("\r\n\r\nx\r\n");
    std::string line;
    int count = 0;
    while (in.Next(line)) ++count;
    EXPECT_EQ(count, 3);
}

TEST(JoinPath, OneSeparator) {
    EXPECT_EQ(JoinPath("/home/u", "a.def"), "/home/u/a.def");
    EXPECT_EQ(JoinPath("/", "a.def"), "/a.def");
    EXPECT_EQ(JoinPath("/home/u/", "a.def"), "/home/u/a.def");
    EXPECT_TRUE(EndsWithSeparator("/home/u/"));
    EXPECT_FALSE(EndsWithSeparator("/home/u/a.def"));
}

// Here a final break does open another, empty line, and an empty text is one empty line.
TEST(SplitLines, CommentsBecomeLines) {
    EXPECT_EQ(SplitLines(""), std::vector<std::string>{""});
    EXPECT_EQ(SplitLines("ab"), std::vector<std::string>{"ab"});
    EXPECT_EQ(SplitLines("ab\r\ncd"), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(SplitLines("ab\r\n"), (std::vector<std::string>{"ab", ""}));
}

}  // namespace
}  // namespace duello
