// The name rules of the two save dialogs.
#include <gtest/gtest.h>

#include "files/file_names.h"

namespace duello {
namespace {

// One row of either suite. Expect picks its branch from name alone, so a row fills name or refusal
// and leaves the other null.
struct NameCase {
    const char* label;
    const char* typed;
    const char* name;     // the accepted file name, or null when refused
    const char* refusal;  // the message, or null when accepted
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; a failing row then prints its label.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// The label ends the test's name, so within one suite labels must differ and hold just letters,
// digits and underscores.
std::string Label(const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; }

// When the verdict is wrong, the streamed field shows the refusal or the name that came back
// instead.
void Expect(const FileNameCheck& check, const NameCase& c) {
    if (c.name) {
        EXPECT_TRUE(check.Accepted()) << check.refusal;
        EXPECT_EQ(check.name, c.name);
    } else {
        EXPECT_FALSE(check.Accepted()) << check.name;
        EXPECT_EQ(check.refusal, c.refusal);
    }
}

class DefinitionNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DefinitionNames, FollowTheRules) { Expect(DefinitionFileName(GetParam().typed), GetParam()); }

// The rows fix both ends of the length rule. A bare name needs 4 to 8 characters: "abcd" gains
// ".DEF", "abc" is too short. With the extension typed, 7 to 12 characters in all pass, so
// "abc.def" is accepted although "abc" alone is not, and the 13 of "abcdefghi.def" are refused.
INSTANTIATE_TEST_SUITE_P(
    Files, DefinitionNames,
    ::testing::Values(NameCase{"four_letters", "abcd", "abcd.DEF", nullptr},
                      NameCase{"three_letters", "abc", nullptr, kNameTooShort},
                      NameCase{"empty", "", nullptr, kNameTooShort},
                      NameCase{"eight_letters", "abcdefgh", "abcdefgh.DEF", nullptr},
                      NameCase{"nine_letters", "abcdefghi", nullptr, kNameTooLong},
                      NameCase{"three_letters_dot_def", "abc.def", "abc.def", nullptr},
                      NameCase{"two_letters_dot_def", "ab.def", nullptr, kNameTooShort},
                      NameCase{"eight_letters_dot_def", "abcdefgh.def", "abcdefgh.def", nullptr},
                      NameCase{"thirteen_characters_dot_def", "abcdefghi.def", nullptr, kNameTooLong},
                      NameCase{"def_in_the_middle", "a.def.txt", nullptr, kNeedsDefExtension},
                      // The extension is recognised in any letter case, so it is not doubled.
                      NameCase{"upper_case_extension", "ABC.DEF", "ABC.DEF", nullptr},
                      NameCase{"mixed_case_extension", "abcd.Def", "abcd.Def", nullptr},
                      NameCase{"upper_case_in_the_middle", "a.DEF.txt", nullptr, kNeedsDefExtension}),
    Label);

class MeetingNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(MeetingNames, FollowTheRules) { Expect(MeetingFileName(GetParam().typed), GetParam()); }

// Here a single letter is enough and the long name passes whole. What is refused is an empty name,
// an extension with nothing before it, and ".met" followed by something else. A missing extension
// is added in lower case, while "CLASSICS.MET" keeps its own.
INSTANTIATE_TEST_SUITE_P(Files, MeetingNames,
                         ::testing::Values(NameCase{"without_extension", "classics", "classics.met", nullptr},
                                           NameCase{"one_letter", "a", "a.met", nullptr},
                                           NameCase{"long_name", "a very long meeting name of the tournament",
                                                    "a very long meeting name of the tournament.met", nullptr},
                                           NameCase{"with_extension", "classics.met", "classics.met", nullptr},
                                           NameCase{"one_letter_with_extension", "a.met", "a.met", nullptr},
                                           NameCase{"extension_alone", ".met", nullptr, kIncorrectFileName},
                                           NameCase{"extension_in_the_middle", "a.met.txt", nullptr,
                                                    kIncorrectFileName},
                                           NameCase{"upper_case_extension", "CLASSICS.MET", "CLASSICS.MET", nullptr},
                                           NameCase{"upper_case_extension_alone", ".MET", nullptr, kIncorrectFileName},
                                           NameCase{"empty", "", nullptr, kIncorrectFileName}),
                         Label);

}  // namespace
}  // namespace duello
