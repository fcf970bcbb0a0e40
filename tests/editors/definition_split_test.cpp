// Modify's filling of the editor boxes from a definition: the round trip through the checks, and
// definitions that do not follow their family's layout.
#include <gtest/gtest.h>

#include "editors/definition_split.h"
#include "editors/editor_checks.h"
#include "model/text_number.h"
#include "support/fixtures.h"

namespace duello {
namespace {

// One definition with the box texts Modify must show for it. The label becomes part of the test's
// name, so it has to be unique in the table and hold only letters, digits and underscores, as
// GoogleTest requires.
struct SplitCase {
    const char* label;
    int16_t family;
    std::string definition;
    std::vector<std::string> boxes;
    bool wellFormed = true;  ///< the definition follows its family's layout
};

// Fills the last slot of a row in place of a bare false. A row that leaves the slot out counts as
// well formed and also goes through the rebuild check.
const bool kMalformed = false;

// GoogleTest finds this through the namespace of SplitCase and prints the label when a row fails.
std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.label; }

class DefinitionSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DefinitionSplit, FillsTheBoxes) {
    const SplitCase& c = GetParam();
    StrategyRecord s = test::Strategy("name", c.family, c.definition);
    s.Comment = "why";
    EditorInput input = EditorInputOf(s);
    // Compares the whole list, so a box too few or too many fails as well: "CD" for kReactive11
    // must give five boxes, the last three empty.
    EXPECT_EQ(input.boxes, c.boxes);
    EXPECT_EQ(input.name, "name");
    EXPECT_EQ(input.comment, "why");
    // A malformed definition can't be expected to come back: "CCDCDDDD" fills five boxes with
    // "CCDCD" and its last three letters are in none of them.
    if (c.wellFormed) {
        // OK without changes builds the same definition again.
        EditorCheck r = CheckEditor(*FindEditorFamily(c.family), input);
        EXPECT_EQ(r.messages, std::vector<std::string>{});
        EXPECT_EQ(r.record.Definition, c.definition);
        EXPECT_EQ(r.record.Comment, "why");
    }
}

// Letter families give their first box one or two letters and the others one each: "CDCDDC"
// becomes "CD", "C", "D", "D", "C". The number families cut after the letter and then at "_", the
// mutant at "#". The word with \xE9 is written as two literals because the "c" after it is a hex
// digit and would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Families, DefinitionSplit,
    ::testing::Values(
        SplitCase{"Periodic", kPeriodic, "CCD", {"CCD"}},
        SplitCase{"Reactive11", kReactive11, "CCDCD", {"C", "C", "D", "C", "D"}},
        SplitCase{"TwoMoves02", kTwoMoves02, "CDCDDC", {"CD", "C", "D", "D", "C"}},
        SplitCase{"State01E", kState01E, "CDCDC0110", {"C", "D", "C", "D", "C", "0", "1", "1", "0"}},
        SplitCase{"Gradual", kGradual, "C12_3_1", {"C", "12", "3", "1"}},
        // Plays as C0_1_0 (the first "_" is looked for from position 3): the editor refuses it on OK.
        SplitCase{"GradualEmptyMultiplier", kGradual, "C_2_1", {"C", "", "2", "1"}, kMalformed},
        SplitCase{"GradualEmptyNumbers", kGradual, "D__", {"D", "", "", ""}},
        SplitCase{"GradualUnderscoreInExponent", kGradual, "C1_2_1_5", {"C", "1", "2", "1_5"}},
        SplitCase{"Balance11B", kBalance11B, "CDDDDCDCD", {"C", "D", "D", "D", "D", "C", "D", "C", "D"}},
        SplitCase{"Reactive12", kReactive12, "CCCDCDCDCR", {"CC", "C", "D", "C", "D", "C", "D", "C", "R"}},
        SplitCase{"Reactive22",
                  kReactive22,
                  "CDCCCCDDDDCCCCDDDR",
                  {"CD", "C", "C", "C", "C", "D", "D", "D", "D", "C", "C", "C", "C", "D", "D", "D", "R"}},
        SplitCase{"TitForTat", kTitForTat, "C3_2_1", {"C", "3", "2", "1"}},
        SplitCase{"Mutant",
                  kMutant,
                  "tit_for_tat#10#m\xE9"
                  "chant#5#gentille#0#lunatique##",
                  {"tit_for_tat", "10",
                   "m\xE9"
                   "chant",
                   "5", "gentille", "0", "lunatique"}},
        SplitCase{"MutantEmptyRows",
                  kMutant,
                  "gentille#0##0##0#m\xE9"
                  "chant##",
                  {"gentille", "0", "", "0", "", "0",
                   "m\xE9"
                   "chant"}},
        SplitCase{"MalformedReactiveShort", kReactive11, "CD", {"C", "D", "", "", ""}, kMalformed},
        SplitCase{"MalformedReactiveLong", kReactive11, "CCDCDDDD", {"C", "C", "D", "C", "D"}, kMalformed},
        SplitCase{"MalformedReactive22Empty",
                  kReactive22,
                  "",
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                  kMalformed},
        SplitCase{"MalformedTwoMovesOneLetter", kTwoMoves02, "C", {"C", "", "", "", ""}, kMalformed},
        SplitCase{"MalformedGradualNoSeparator", kGradual, "C123", {"C", "123", "", ""}, kMalformed},
        SplitCase{"MalformedGradualOneSeparator", kGradual, "C1_2", {"C", "1", "2", ""}, kMalformed},
        SplitCase{"MalformedGradualEmpty", kGradual, "", {"", "", "", ""}, kMalformed},
        SplitCase{"MalformedGradualOneLetter", kTitForTat, "C", {"C", "", "", ""}, kMalformed},
        SplitCase{"MalformedMutantNoHash", kMutant, "gentille", {"gentille", "0", "", "0", "", "0", ""}, kMalformed},
        SplitCase{"MalformedMutantEmpty", kMutant, "", {"", "0", "", "0", "", "0", ""}, kMalformed},
        SplitCase{"MalformedMutantNumbers",
                  kMutant,
                  "a# 7x#b#2.5#c#2.5#d##",
                  {"a", "7", "b", "2.5", "c", "2", "d"},
                  kMalformed},
        SplitCase{"MalformedMutantExtraFields",
                  kMutant,
                  "a#1#b#2#c#3#d#e#f#",
                  {"a", "1", "b", "2", "c", "3", "d"},
                  kMalformed}),
    [](const auto& test) { return std::string(test.param.label); });

// Found by the editor fuzzer: Modify showed 55555555555555555555555555 as 5.55555555555556e+25, which
// OK read back as a duration of 5.56 moves. A duration box reads back as the value it came from.
TEST(DefinitionSplitOther, MutantDurationsComeBackAsTheirValue) {
    const struct {
        // The duration as it stands in the definition, and the text its box must show. " 7x"
        // counts as 7, and the 19-digit row lands on the nearest double, 21 lower. 10^400 and
        // 10^309 both lie beyond the largest double, about 1.8e308, and must read as equal.
        std::string written, shown;
    } rows[] = {
        {"10", "10"},
        {" 7x", "7"},
        {"2.5", "2.5"},
        {"55555555555555555555555555|1", "55555555555555552476004352"},
        {"0.00001", "0.00001"},
        {"-0.0000025", "-0.0000025"},
        {"1234567890123456789", "1234567890123456768"},
        {"1" + std::string(400, '0'), "1" + std::string(309, '0')},
    };
    for (const auto& row : rows) {
        // The duration goes in twice, as fields 1 and 3, so two boxes are tested; field 5 stays 0
        // and field 4, a strategy, is empty.
        const StrategyRecord s =
            test::Strategy("m", kMutant, "gentille#" + row.written + "#lunatique#" + row.written + "##0#gentille##");
        const EditorInput input = EditorInputOf(s);
        // Stops the test here on a wrong count, since the lines below index the boxes.
        ASSERT_EQ(input.boxes.size(), 7u);
        EXPECT_EQ(input.boxes[1], row.shown) << row.written;
        EXPECT_EQ(input.boxes[3], row.shown) << row.written;
        // Compares values, not texts: " 7x" and "7" differ as strings but are the same duration.
        EXPECT_EQ(NumberOf(input.boxes[1]), NumberOf(row.written)) << row.written;
        const EditorCheck again = CheckEditor(*FindEditorFamily(kMutant), input);
        EXPECT_TRUE(again.messages.empty()) << row.written;
        // The rebuilt definition carries the shown text, so pressing OK turns " 7x" into "7" while
        // the value stays the same.
        EXPECT_EQ(again.record.Definition, "gentille#" + row.shown + "#lunatique#" + row.shown + "##0#gentille##");
    }
}

TEST(DefinitionSplitOther, UnknownFamilyGivesNoBoxes) {
    // Each element is made an int16_t because a braced list in a range-for needs one common type
    // to be deduced. For these codes the box list is empty but the name still comes across, so
    // code that indexes the boxes must check the size first.
    for (int16_t family : {int16_t{0}, static_cast<int16_t>(kFamilyCodeCount), int16_t{-1}}) {
        EditorInput input = EditorInputOf(test::Strategy("n", family, "CCD"));
        EXPECT_TRUE(input.boxes.empty()) << family;
        EXPECT_EQ(input.name, "n");
    }
}

}  // namespace
}  // namespace duello
