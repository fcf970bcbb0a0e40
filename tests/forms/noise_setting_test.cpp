// The noise dialog's reading of a percentage and the texts that show a noise level.
#include <gtest/gtest.h>

#include "forms/noise_setting.h"
#include "support/fixtures.h"

namespace duello {
namespace {

// `text` is a percentage and `noise` the probability it stands for, a hundredth of it: "2.5" gives
// 0.025. The 0 in refused rows is not compared.
struct NoiseText {
    const char* label;
    const char* text;
    bool stored;
    double noise;
};

void PrintTo(const NoiseText& c, std::ostream* os) { *os << c.label; }

class NoiseDialogOk : public testing::TestWithParam<NoiseText> {};

TEST_P(NoiseDialogOk, TakesAPercentageWithAtMostTwoDecimals) {
    const NoiseText& c = GetParam();
    World w;
    // No row yields 0.5, so finding it afterwards proves that a refused text left the noise alone.
    w.Noise = 0.5;
    w.ResultsValid = true;
    ScriptedUi ui;
    EXPECT_EQ(StoreNoise(w, ui, c.text), c.stored);
    // The comparison is exact: the reading must produce the same double as the literal in the row.
    EXPECT_EQ(w.Noise, c.stored ? c.noise : 0.5);
    EXPECT_EQ(w.ResultsValid, !c.stored);
    EXPECT_EQ(ui.Messages(), c.stored ? std::vector<std::string>{} : std::vector<std::string>{kNoiseRefusal});
}

// The one reading of a percentage, which the robustness window's levels also use: the same
// texts taken, the same probabilities.
TEST_P(NoiseDialogOk, ParseNoisePercentReadsTheSameTexts) {
    const NoiseText& c = GetParam();
    const std::optional<double> noise = ParseNoisePercent(c.text);
    EXPECT_EQ(noise.has_value(), c.stored);
    // A refused text gives an empty optional, which must not be dereferenced.
    if (noise) {
        EXPECT_EQ(*noise, c.noise);
    }
}

// Both ends of 0 to 100 are allowed. The form of the text counts as well as its value: "0100" and
// the long row of zeros would be in range as numbers but have too many digits, and "1e1" is
// refused although it means 10.
INSTANTIATE_TEST_SUITE_P(Texts, NoiseDialogOk,
                         testing::Values(NoiseText{"Five", "5", true, 0.05}, NoiseText{"Blanks", " 2.5 ", true, 0.025},
                                         NoiseText{"Zero", "0", true, 0}, NoiseText{"Hundred", "100", true, 1},
                                         NoiseText{"TwoDecimals", "0.01", true, 0.0001},
                                         NoiseText{"PointFirst", ".5", true, 0.005},
                                         NoiseText{"AboveHundred", "100.01", false, 0},
                                         NoiseText{"ThreeDecimals", "2.555", false, 0},
                                         NoiseText{"Negative", "-1", false, 0}, NoiseText{"Letters", "abc", false, 0},
                                         NoiseText{"Empty", "", false, 0}, NoiseText{"Exponent", "1e1", false, 0},
                                         NoiseText{"PercentSign", "5%", false, 0}, NoiseText{"Comma", "1,5", false, 0},
                                         NoiseText{"LongNumber", "00000000000000000000005", false, 0},
                                         NoiseText{"FourDigits", "0100", false, 0}),
                         [](const auto& test) { return std::string(test.param.label); });

// The texts drop trailing zeros, so 0.025 becomes "2.5". Noise 0 still has a level text, "0 %",
// but no title suffix.
TEST(NoiseSetting, PercentTextAndTitle) {
    EXPECT_EQ(NoisePercentText(0.05), "5");
    EXPECT_EQ(NoisePercentText(0.025), "2.5");
    EXPECT_EQ(NoisePercentText(0.0001), "0.01");
    EXPECT_EQ(NoisePercentText(1), "100");
    EXPECT_EQ(NoisePercentText(0), "0");
    EXPECT_EQ(NoiseLevelText(0.025), "2.5 %");
    EXPECT_EQ(NoiseLevelText(0), "0 %");
    World w;
    EXPECT_EQ(NoiseTitleSuffix(w), "");
    w.Noise = 0.05;
    EXPECT_EQ(NoiseTitleSuffix(w), " \x97 noise 5 %");
}

}  // namespace
}  // namespace duello
