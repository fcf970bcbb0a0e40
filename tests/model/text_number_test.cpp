// Reading numbers out of texts and writing them back.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/encoding.h"
#include "model/text_number.h"

namespace duello {
namespace {

TEST(NumberOf, LeadingNumberOrZero) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"4", 4}, {" 4 ", 4}, {"   12abc", 12}, {"-3", -3}, {"+2", 2}, {"1.5", 1.5}, {".5", 0.5},
        {"abc", 0}, {"", 0}, {"-", 0}, {".", 0}, {"3.", 3}, {"1_2_3", 1}, {"\t7", 7}, {"1e3", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberOf(c.text), c.value) << '"' << c.text << '"';
    // Beyond the range of a double: too large is infinite, too small is 0.
    const std::string zeros(400, '0');
    EXPECT_EQ(NumberOf("1" + zeros), std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberOf("-00" + std::string("7") + zeros), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberOf("0." + zeros + "1"), 0.0);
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
    EXPECT_EQ(ToInt16Floor(-2.5), -3);
}

TEST(NumberTexts, BlanksAroundDigits) {
    EXPECT_EQ(NumberText(3), " 3");
    EXPECT_EQ(NumberText(-3), "-3");
    EXPECT_EQ(FileNumberText(4), " 4 ");
    EXPECT_EQ(FileNumberText(-12), "-12 ");
    EXPECT_EQ(PrintedNumber(200), " 200");
    EXPECT_EQ(PrintedNumber(0), " 0");
    EXPECT_EQ(PrintedNumber(3 * 6.6), " 19.8");
    EXPECT_EQ(PrintedNumber(-1.5), "-1.5");
    EXPECT_EQ(PlainNumber(600), "600");
    EXPECT_EQ(PlainNumber(-5), "-5");
}

TEST(Encoding, Windows1252RoundTrip) {
    EXPECT_EQ(Cp1252ToUtf8("m\xE9" "chant"), "méchant");
    EXPECT_EQ(Utf8ToCp1252("rancunière"), "rancuni\xE8re");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Utf8ToCp1252("€ œ"), "\x80 \x9C");
    EXPECT_EQ(Utf8ToCp1252("日本"), "??");
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

}  // namespace
}  // namespace duello
