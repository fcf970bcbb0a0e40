// The checks of the ten family editors: from the texts of the boxes to the record and the messages,
// and the OK protocol that stores the record only when no check failed.
#include <gtest/gtest.h>

#include "editors/define_strategy.h"
#include "editors/editor_checks.h"
#include "support/fixtures.h"

namespace duello {
namespace {

struct CheckCase {
    const char* label;
    int16_t family;
    std::vector<std::string> boxes;  ///< in definition order
    std::string name;
    std::vector<std::string> messages;
    std::string definition = "";  ///< checked when no message is expected
    std::string storedName = "";  ///< likewise
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.label; }

const std::string kTwoLine = std::string("Each case must be define by only one character\rexcept for the two first choice");
const std::string kOneChar = "Each case must be define by only one character";
const std::string kBadLength = "your strategie isn't correctly define";
const std::string kCdrCase = "Use only C D R to define each case";

std::vector<std::string> Letters(const std::string& s) {
    std::vector<std::string> v;
    for (char c : s) v.emplace_back(1, c);
    return v;
}

// A first-move box followed by one box per letter.
std::vector<std::string> Grid(const std::string& first, const std::string& situations) {
    auto v = Letters(situations);
    v.insert(v.begin(), first);
    return v;
}

class EditorChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(EditorChecks, MessagesAndRecord) {
    const CheckCase& c = GetParam();
    const EditorFamily* family = FindEditorFamily(c.family);
    ASSERT_NE(family, nullptr);
    EditorInput input{c.boxes, c.name, "first line\r\nsecond line"};
    EditorCheck r = CheckEditor(*family, input);
    EXPECT_EQ(r.messages, c.messages);
    EXPECT_EQ(r.error, !c.messages.empty());
    EXPECT_EQ(r.record.Family, c.family);
    if (c.messages.empty()) {
        EXPECT_EQ(r.record.Definition, c.definition);
        EXPECT_EQ(r.record.Name, c.storedName);
        EXPECT_EQ(r.record.Population, 100);
        EXPECT_EQ(r.record.Comment, "first line\r\nsecond line");
        EXPECT_EQ(r.record.SourceFile, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    GridFamilies, EditorChecks,
    ::testing::Values(
        CheckCase{"R11LowerCaseAndDefaultName", kReactive11, Grid("c", "DdCr"), "", {}, "CDDCR", "str11_CDDCR"},
        CheckCase{"R11NamedKeepsItsName", kReactive11, Grid("C", "CDCD"), "tit", {}, "CCDCD", "tit"},
        CheckCase{"R11EmptyBoxOnlyTheLengthMessage", kReactive11, {"C", "C", "", "C", "D"}, "x", {kOneChar}},
        CheckCase{"R11EmptyFirstMove", kReactive11, Grid("", "CDCD"), "", {kOneChar}},
        CheckCase{"R11TwoLettersInABox", kReactive11, {"C", "CD", "C", "C", "D"}, "x", {kOneChar}},
        CheckCase{"R11LetterXOnce", kReactive11, Grid("C", "CXCX"), "x", {kCdrCase}},
        CheckCase{"R11LetterCheckWithoutName", kReactive11, Grid("C", "C*CD"), "", {kCdrCase}},
        CheckCase{"R02TwoFirstMoves", kTwoMoves02, Grid("cd", "CDDC"), "", {}, "CDCDDC", "str02_CDCDDC"},
        CheckCase{"R02OneFirstMoveTwoLineMessage", kTwoMoves02, Grid("C", "CDDC"), "", {kTwoLine}},
        CheckCase{"R02BadLetter", kTwoMoves02, Grid("CQ", "CDDC"), "n", {kCdrCase}},
        CheckCase{"R12Stored", kReactive12, Grid("CC", "CDCDCDCr"), "", {}, "CCCDCDCDCR", "str12_CCCDCD"},
        CheckCase{"R12ThreeFirstMoves", kReactive12, Grid("CCC", "CDCDCDCD"), "n", {kTwoLine}},
        CheckCase{"R12EmptySituation", kReactive12, {"CC", "C", "D", "C", "D", "", "D", "C", "D"}, "n", {kTwoLine}},
        CheckCase{"B11Stored", kBalance11B, Grid("C", "DDDDCDCD"), "", {}, "CDDDDCDCD", "str11B_CDDDDC"},
        CheckCase{"B11EmptyBoxPlainMessage", kBalance11B, {"C", "D", "D", "D", "D", "C", "D", "C", ""}, "", {kOneChar}},
        CheckCase{"R22Stored", kReactive22, Grid("CD", "CCCCDDDDCCCCDDDr"), "", {}, "CDCCCCDDDDCCCCDDDR",
                  "str22_CDCCCC"},
        CheckCase{"R22ShortFirstAndEmptyLastShowTwice", kReactive22,
                  {"C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", ""}, "",
                  {kOneChar, kOneChar}},
        CheckCase{"R22RightTableOnlyOnce", kReactive22,
                  {"CC", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "CC", "C", "C", "C", "C", "C"}, "",
                  {kOneChar}},
        CheckCase{"R22BadLetterInRightTable", kReactive22, Grid("CC", "CCCCCCCCCCCCCCCz"), "n", {kCdrCase}},
        CheckCase{"E01Stored", kState01E, Grid("c", "DCdC0110"), "", {}, "CDCDC0110", "01E_CDCDC0"},
        CheckCase{"E01StateTwo", kState01E, Grid("C", "DCDC0120"), "n", {"Use only 0 and 1 to define boolean value"}},
        CheckCase{"E01MoveZeroNoStateMessage", kState01E, Grid("C", "0CDC0120"), "n", {kCdrCase}},
        CheckCase{"E01StateLetterC", kState01E, Grid("C", "DCDCC110"), "", {"Use only 0 and 1 to define boolean value"}},
        CheckCase{"E01FirstMoveOfTwoLetters", kState01E, Grid("CC", "DCDC0110"), "n", {kOneChar}},
        CheckCase{"E01EmptyStateBox", kState01E, {"C", "D", "C", "D", "C", "0", "1", "1", ""}, "n", {kOneChar}}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    ParameterFamilies, EditorChecks,
    ::testing::Values(
        CheckCase{"PeriodicElevenLetters", kPeriodic, {"CCCCCDDDDDC"}, "", {"A strategie can't contain more than ten caracters"}},
        CheckCase{"PeriodicElevenWithABadLetterOneMessage", kPeriodic, {"CCCCCDDDDDX"}, "n",
                  {"A strategie can't contain more than ten caracters"}},
        CheckCase{"PeriodicTenLettersNamed", kPeriodic, {"CCCCCDDDDD"}, "ten", {}, "CCCCCDDDDD", "ten"},
        CheckCase{"PeriodicDefaultName", kPeriodic, {"cdR"}, "", {}, "CDR", "per_CDR"},
        CheckCase{"PeriodicDefaultNameTakesSixLetters", kPeriodic, {"CCDDCCDD"}, "", {}, "CCDDCCDD", "per_CCDDCC"},
        CheckCase{"PeriodicEmptyNamed", kPeriodic, {""}, "n", {kBadLength}},
        CheckCase{"PeriodicEmptyUnnamed", kPeriodic, {""}, "", {kBadLength}},
        CheckCase{"PeriodicBadLetter", kPeriodic, {"CXDY"}, "", {"Use only C D R to define each choice"}},
        CheckCase{"GradualDefaultName", kGradual, {"c", "1", "2", "1"}, "", {}, "C1_2_1", "grad_C1_2_1"},
        CheckCase{"GradualLettersInNumberBoxesStored", kGradual, {"D", "x", "y", "z"}, "g", {}, "Dx_y_z", "g"},
        CheckCase{"GradualNumberBoxesAreUpperCased", kGradual, {"c", "c", "d", "r"}, "g", {}, "CC_D_R", "g"},
        CheckCase{"GradualEmptyNumberBoxes", kGradual, {"C", "", "", ""}, "", {}, "C__", "grad_C__"},
        CheckCase{"GradualUnderscoreFirstMove", kGradual, {"_", "1", "2", "1"}, "g", {}, "_1_2_1", "g"},
        CheckCase{"GradualBadFirstMove", kGradual, {"x", "1", "2", "1"}, "g", {"Use only C D R to define the first choice"}},
        CheckCase{"GradualTwoLetterFirstMove", kGradual, {"CD", "1", "2", "1"}, "g",
                  {"The first choice have to be define by one caracter"}},
        CheckCase{"GradualAllEmptyNamedShowsBoth", kGradual, {"", "", "", ""}, "g",
                  {"The first choice have to be define by one caracter", kBadLength}},
        CheckCase{"GradualAllEmptyUnnamed", kGradual, {"", "", "", ""}, "",
                  {"The first choice have to be define by one caracter"}},
        CheckCase{"TitForTatDefaultName", kTitForTat, {"d", "3", "2", "1"}, "", {}, "D3_2_1", "nTFpTk_D3_2_1"},
        CheckCase{"TitForTatBadFirstMove", kTitForTat, {"1", "3", "2", "1"}, "", {"Use only C D R to define the first choice"}},
        CheckCase{"MutantFirstAndLastOnly", kMutant, {"gentille", "0", "", "0", "", "0", "m\xE9" "chant"}, "", {},
                  "gentille#0##0##0#m\xE9" "chant##", "mutant_gentil"},
        CheckCase{"MutantKeepsLowerCase", kMutant, {"tit_for_tat", "10", "m\xE9" "chant", "5", "gentille", "0", "lunatique"},
                  "", {}, "tit_for_tat#10#m\xE9" "chant#5#gentille#0#lunatique##", "mutant_tit_fo"},
        CheckCase{"MutantUntestedDurationsAndNames", kMutant, {"anything", "abc", "", "", "", "-3", "else"}, "m", {},
                  "anything#abc####-3#else##", "m"},
        CheckCase{"MutantNoLastStrategy", kMutant, {"gentille", "0", "", "0", "", "0", ""}, "",
                  {"You have to determine the first and the last strategies at least!"}},
        CheckCase{"MutantNoFirstStrategy", kMutant, {"", "0", "gentille", "0", "", "0", "lunatique"}, "m",
                  {"You have to determine the first and the last strategies at least!"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EditorChecks, MissingBoxesCountAsEmpty) {
    EditorCheck r = CheckEditor(*FindEditorFamily(kReactive11), {{"C"}, "n", ""});
    EXPECT_EQ(r.messages, std::vector<std::string>{kOneChar});
    r = CheckEditor(*FindEditorFamily(kMutant), {{}, "", ""});
    EXPECT_TRUE(r.error);
}

class DefineStrategyTest : public ::testing::Test {
protected:
    const EditorFamily& periodic = *FindEditorFamily(kPeriodic);
    World w;
    ScriptedUi ui;
};

TEST_F(DefineStrategyTest, FailedChecksShowTheirMessagesInOrderAndStoreNothing) {
    auto r = DefineStrategy(w, ui, *FindEditorFamily(kReactive22),
                            {{"C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", ""}, "", ""});
    EXPECT_EQ(r.outcome, DefineOutcome::Refused);
    EXPECT_FALSE(EditorCloses(r.outcome));
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{kOneChar, kOneChar}));
    for (const auto& e : ui.log) EXPECT_EQ(e.title, "DUELLO");
    EXPECT_EQ(w.StrategyCount(), 0);
}

TEST_F(DefineStrategyTest, PassingChecksStoreAndClose) {
    auto r = DefineStrategy(w, ui, periodic, {{"cdR"}, "", "c"});
    EXPECT_EQ(r.outcome, DefineOutcome::Stored);
    ASSERT_EQ(w.StrategyCount(), 1);
    EXPECT_EQ(w.StrategyTable[0], r.record);
    EXPECT_EQ(w.StrategyTable[0].Name, "per_CDR");
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(DefineStrategyTest, NoToTheQuestionClosesWithoutStoring) {
    w.StrategyTable.push_back(test::Strategy("old", kPeriodic, "CDR"));
    ui.answers = {false};
    auto r = DefineStrategy(w, ui, periodic, {{"CDR"}, "new", ""});
    EXPECT_EQ(r.outcome, DefineOutcome::Declined);
    EXPECT_TRUE(EditorCloses(r.outcome));
    EXPECT_EQ(ui.Questions(), std::vector<std::string>{"Do you want to overwrite the strategy old"});
    ASSERT_EQ(w.StrategyCount(), 1);
    EXPECT_EQ(w.StrategyTable[0].Name, "old");
}

TEST_F(DefineStrategyTest, AFullTableKeepsTheEditorOpen) {
    for (int i = 0; i < kStrategyCapacity; ++i) w.StrategyTable.push_back(test::Strategy(std::to_string(i), kMutant, std::to_string(i)));
    auto r = DefineStrategy(w, ui, periodic, {{"C"}, "one more", ""});
    EXPECT_EQ(r.outcome, DefineOutcome::Refused);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(w.StrategyCount(), kStrategyCapacity);
}

}  // namespace
}  // namespace duello
