// duello-cli run in-process: options, output lines and exit codes.
#include <gtest/gtest.h>
#include <sstream>

#include "support/cli_runner.h"

namespace duello {
namespace {

using test::RunCli;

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
    auto a = RunCli(
        {"confront", "--def", kDefault, "--first", "random", "--second", "random", "--seed", "42", "--length", "200"});
    auto b = RunCli(
        {"confront", "--def", kDefault, "--first", "random", "--second", "random", "--seed", "42", "--length", "200"});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

TEST(CliConfront, RefusalsAndUsage) {
    EXPECT_EQ(RunCli({"confront", "--def", kDefault, "--first", "nobody", "--second", "random"}).code, 1);
    EXPECT_EQ(RunCli({"confront", "--def", "/no/such/file.def", "--first", "a", "--second", "b"}).code, 1);
    EXPECT_EQ(
        RunCli({"confront", "--def", kDefault, "--first", "random", "--second", "random", "--length", "1001"}).code, 1);
    EXPECT_EQ(RunCli({"confront", "--def", kDefault, "--first", "random"}).code, 2);
    EXPECT_EQ(
        RunCli({"confront", "--def", kDefault, "--first", "random", "--second", "random", "--matrix", "1,2"}).code, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).code, 2);
    EXPECT_EQ(RunCli({}).code, 2);
    auto missing = RunCli({"confront", "--def", kDefault, "--first", "nobody", "--second", "random"});
    EXPECT_EQ(missing.err, "Strategie nobody not found!\n");
}

}  // namespace
}  // namespace duello

namespace duello {
namespace {

TEST(CliTournament, CooperatorAgainstDefectorAsText) {
    auto r = RunCli({"tournament", "--def", kDefault, "--select", "always cooperate,always defect"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "\talways \talways \n\nalways \t300\t0\nalways \t500\t100\n\n"
              "always defect: \t600\nalways cooperat: \t300\n\n"
              "0\t100\t100\n1\t66\t133\n2\t34\t165\n3\t11\t188\n4\t1\t198\n5\t0\t200\n6\t0\t200\n");
}

TEST(CliTournament, JsonKeysAndValues) {
    auto r = RunCli({"tournament", "--def", kDefault, "--select", "always cooperate:150,always defect:50", "--length",
                     "10", "--matrix", "3,0,5,1", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* key : {"\"names\"", "\"meetingLength\": 10", "\"payoff\"", "\"scores\"", "\"cooperations\"",
                            "\"totals\"", "\"ranking\"", "\"generationCount\"", "\"populations\"",
                            "\"cooperationRate\"", "\"scoreMatrixText\"", "\"rankingText\""})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_NE(r.out.find("150,\n      50"), std::string::npos) << r.out;
}

TEST(CliTournament, WholeFileByDefaultAndRefusals) {
    auto all = RunCli({"tournament", "--def", kDefault, "--seed", "1"});
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_NE(all.out.find("turncoa"), std::string::npos);
    EXPECT_EQ(RunCli({"tournament", "--def", kDefault, "--select", "nobody"}).code, 1);
    EXPECT_EQ(RunCli({"tournament", "--def", kDefault, "--select", "tit for tat"}).code, 1);
    EXPECT_EQ(RunCli({"tournament", "--def", kDefault, "--length", "2000"}).code, 1);
    EXPECT_EQ(RunCli({"tournament", "--def", kDefault, "--format", "xml"}).code, 2);
    auto one = RunCli({"tournament", "--def", kDefault, "--select", "tit for tat"});
    EXPECT_EQ(one.err, "Please select more than two strategies\n");
}

// FNV-1a, to compare whole outputs against a recorded one.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

TEST(CliRandomMeeting, SeededRunsAreRepeatableToTheByte) {
    const std::vector<std::string> args = {"random-meeting",   "--def",
                                           kDefault,           "--random-strategies",
                                           "--include-random", "--random-populations",
                                           "--seed",           "2027",
                                           "--format",         "json"};
    auto a = RunCli(args), b = RunCli(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("AL_"), std::string::npos);
    // The same seed gives the same run on every machine: the generator and every draw are ours.
    EXPECT_EQ(Hash(a.out), 14551431870028967401ull) << "recorded hash of this run";
}

TEST(CliRandomMeeting, FromTheTableAndRefused) {
    auto r = RunCli({"random-meeting", "--def", kDefault, "--seed", "3"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(RunCli({"random-meeting", "--def", kDefault, "--strategies", "20,30"}).code, 1);
    EXPECT_EQ(RunCli({"random-meeting", "--def", kDefault, "--strategies", "3"}).code, 2);
}

}  // namespace
}  // namespace duello
