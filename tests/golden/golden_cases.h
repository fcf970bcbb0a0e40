// Golden cases of duello-cli: each runs the command line of one line of tests/data/cases.txt on a
// fresh copy of tests/data/in and renders its exit code, its output, its messages and every file it
// wrote into one text, compared with tests/data/expected/NAME.txt.
#pragma once

#include <string>
#include <vector>

namespace duello::golden {

struct Case {
    std::string name;
    std::vector<std::string> args;  ///< with $IN and $EXAMPLES still in them
    int line = 0;                   ///< in the list of cases
};

/// The cases of a list: one per line, "NAME ARG ARG ...", arguments split at blanks; a double-quoted
/// argument may hold blanks and the escapes \n, \" and \\. Blank lines and lines starting with # are
/// skipped. Throws std::runtime_error naming the line of a malformed case.
std::vector<Case> ReadCases(const std::string& path);

struct Folders {
    std::string data;      ///< tests/data: cases.txt, in/, expected/
    std::string examples;  ///< data/: default.def and the example meetings, read in place
};

/// Runs the case in-process and renders what it did. $IN stands for a fresh copy of data/in (removed
/// afterwards), $EXAMPLES for the examples folder; both are written back as such in the outputs.
std::string RunCase(const Case& c, const Folders& folders);

/// The file a case's rendering is compared with.
std::string ExpectedPath(const Case& c, const Folders& folders);

/// Empty when equal; otherwise the line number and both versions of the first line that differs,
/// with control bytes made visible.
std::string FirstDifference(const std::string& expected, const std::string& actual);

std::string ReadFile(const std::string& path);

}  // namespace duello::golden
