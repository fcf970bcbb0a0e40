// duello-cli run in-process: options, output lines and exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"

namespace duello {
namespace {

struct Result {
    int code;
    std::string out, err;
};

Result RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "duello-cli");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int code = cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

const std::string kDefault = std::string(DUELLO_DATA_DIR) + "/default.def";

TEST(CliConfront, DefectorAgainstCooperator) {
    auto r = RunCli({"confront", "--def", kDefault, "--first", "always defect", "--second", "always cooperate"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, std::string(30, 'D') + "\n" + std::string(30, 'C') + "\nTOTAL 150 0\n");
}

TEST(CliConfront, LengthMatrixAndAccentedNames) {
    auto r = RunCli({"confront", "--def", kDefault, "--first", "tit for tat", "--second", "always defect", "--length",
                     "5", "--matrix", "4,-1,6,2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "CDDDD\nDDDDD\nTOTAL 7 14\n");
}

TEST(CliConfront, SeedMakesRandomMovesRepeatable) {
    auto a = RunCli({"confront", "--def", kDefault, "--first", "random", "--second", "random", "--seed", "42", "--length", "200"});
    auto b = RunCli({"confront", "--def", kDefault, "--first", "random", "--second", "random", "--seed", "42", "--length", "200"});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

TEST(CliConfront, RefusalsAndUsage) {
    EXPECT_EQ(RunCli({"confront", "--def", kDefault, "--first", "nobody", "--second", "random"}).code, 1);
    EXPECT_EQ(RunCli({"confront", "--def", "/no/such/file.def", "--first", "a", "--second", "b"}).code, 1);
    EXPECT_EQ(RunCli({"confront", "--def", kDefault, "--first", "random", "--second", "random", "--length", "1001"}).code, 1);
    EXPECT_EQ(RunCli({"confront", "--def", kDefault, "--first", "random"}).code, 2);
    EXPECT_EQ(RunCli({"confront", "--def", kDefault, "--first", "random", "--second", "random", "--matrix", "1,2"}).code, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).code, 2);
    EXPECT_EQ(RunCli({}).code, 2);
    auto missing = RunCli({"confront", "--def", kDefault, "--first", "nobody", "--second", "random"});
    EXPECT_EQ(missing.err, "Strategie nobody not found!\n");
}

}  // namespace
}  // namespace duello
