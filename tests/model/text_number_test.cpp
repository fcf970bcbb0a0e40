// Reading numbers out of texts and writing them back.
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "model/encoding.h"
#include "model/text_number.h"

namespace duello {
namespace {

// Checks the conversions between numbers and texts, and between UTF-8 and Windows-1252. NumberOf
// reads the longest plain number at the start of a text and gives 0 where there is none; its
// result feeds the 16-bit conversions, which clamp instead of wrapping round. The encoding tests
// cover both directions, the replacement of characters that do not fit, and the message that
// refuses such a text.
TEST(NumberOf, LeadingNumberOrZero) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"4", 4}, {" 4 ", 4}, {"   12abc", 12}, {"-3", -3}, {"+2", 2},    {"1.5", 1.5}, {".5", 0.5}, {"abc", 0},
        {"", 0},  {"-", 0},   {".", 0},         {"3.", 3},  {"1_2_3", 1}, {"\t7", 7},   {"1e3", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberOf(c.text), c.value) << '"' << c.text << '"';
    // Beyond the range of a double: too large is infinite, too small is 0.
    const std::string zeros(400, '0');
    EXPECT_EQ(NumberOf("1" + zeros), std::numeric_limits<double>::infinity());
    // Leading zeros must not hide the size of the number: -00 and a 7 followed by 400 zeros is
    // still beyond a double.
    EXPECT_EQ(NumberOf("-00" + std::string("7") + zeros), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberOf("0." + zeros + "1"), 0.0);
    // The infinity has to be clamped while it is still a double, since casting it to an integer is
    // undefined.
    EXPECT_EQ(ToInt16Floor(NumberOf("9" + zeros)), 32767);
    EXPECT_TRUE(StartsWithNumber(" 12"));
    EXPECT_FALSE(StartsWithNumber("x12"));
    EXPECT_FALSE(StartsWithNumber(""));
}

TEST(Rounding, HalvesGoToEvenAndValuesAreClamped) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4), 2);
    EXPECT_EQ(ToInt16Rounded(1e9), 32767);
    EXPECT_EQ(ToInt16Rounded(-1e9), -32768);
    EXPECT_EQ(ToInt16Floor(3.7), 3);
    // The floor goes towards minus infinity; cutting off the fraction would give -2.
    EXPECT_EQ(ToInt16Floor(-2.5), -3);
}

TEST(NumberTexts, BlanksAroundDigits) {
    // The leading blank stands in the place of the minus sign, so a negative number has none.
    // FileNumberText adds a blank behind as well, and PlainNumber adds none at all.
    EXPECT_EQ(NumberText(3), " 3");
    EXPECT_EQ(NumberText(-3), "-3");
    EXPECT_EQ(FileNumberText(4), " 4 ");
    EXPECT_EQ(FileNumberText(-12), "-12 ");
    EXPECT_EQ(PrintedNumber(200), " 200");
    EXPECT_EQ(PrintedNumber(0), " 0");
    // 6.6 has no exact binary form, so the product may carry a tiny error that must not show in
    // the text.
    EXPECT_EQ(PrintedNumber(3 * 6.6), " 19.8");
    EXPECT_EQ(PrintedNumber(-1.5), "-1.5");
    EXPECT_EQ(PlainNumber(600), "600");
    EXPECT_EQ(PlainNumber(-5), "-5");
}

TEST(Encoding, Windows1252RoundTrip) {
    EXPECT_EQ(Cp1252ToUtf8("m\xE9"
                           "chant"),
              "méchant");
    EXPECT_EQ(Utf8ToCp1252("rancunière"), "rancuni\xE8re");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Utf8ToCp1252("€ œ"), "\x80 \x9C");
    // One question mark replaces a whole character, not a byte: these two characters take six
    // bytes in UTF-8.
    EXPECT_EQ(Utf8ToCp1252("日本"), "??");
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");
    // Every byte but 0 must survive the round trip, including the five that Windows-1252 leaves
    // undefined, such as 0x81. Each of them therefore needs a character of its own on the UTF-8
    // side.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

// The first character Windows-1252 lacks is named; a byte that is not UTF-8 is named as a byte.
TEST(Encoding, RefusalNamesTheFirstCharacterWindows1252Lacks) {
    struct Row {
        const char* text;
        const char* refusal;  // null: the text converts
    };
    const Row rows[] = {
        {"plain ASCII ?!#_", nullptr},
        {"rancunière € œ Ÿ ‰ ß ÿ", nullptr},
        {"日本",
         "The name can't hold the character U+65E5: DUELLO keeps its texts in Windows-1252, which has no "
         "such character."},
        {"abc Ω def 日",
         "The name can't hold the character U+03A9: DUELLO keeps its texts in Windows-1252, which "
         "has no such character."},
        {"\xF0\x9F\x98\x80",
         "The name can't hold the character U+1F600: DUELLO keeps its texts in Windows-1252, "
         "which has no such character."},
        {"\xEF\xBF\xBD",
         "The name can't hold the character U+FFFD: DUELLO keeps its texts in Windows-1252, which "
         "has no such character."},
        {"m\xE9"
         "chant",
         "The name is not UTF-8 text: its byte 0xE9 is not part of a character."},
        {"cut \xC3", "The name is not UTF-8 text: its byte 0xC3 is not part of a character."},
        {"overlong \xC0\xAF", "The name is not UTF-8 text: its byte 0xC0 is not part of a character."},
        {"surrogate \xED\xA0\x80", "The name is not UTF-8 text: its byte 0xED is not part of a character."},
    };
    for (const Row& row : rows) {
        const auto refusal = Cp1252Refusal(row.text, "The name");
        // The substitute text makes a missing refusal readable in the failure message.
        if (row.refusal) EXPECT_EQ(refusal.value_or("(accepted)"), row.refusal) << row.text;
        else EXPECT_EQ(refusal, std::nullopt) << row.text;
    }
}

}  // namespace
}  // namespace duello
