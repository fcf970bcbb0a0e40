// Runs duello-cli in-process and keeps its exit code and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace duello::test {

struct CliResult {
    int code;
    std::string out, err;
};

inline CliResult RunCli(std::vector<std::string> args) {
    std::vector<const char*> argv{"duello-cli"};
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace duello::test
