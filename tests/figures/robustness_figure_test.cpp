// The robustness chart drawn for a file: curves at the levels' values, every whole name, the axis
// titled with its unit, the caption, a legend that makes the figure taller, noise in percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "figures/robustness_figure.h"
#include "forms/robustness_axis.h"
#include "forms/robustness_chart.h"
#include "port/text_metrics.h"
#include "sim/charts.h"
#include "sim/sweep.h"
#include "support/sweep_records.h"

namespace duello {
namespace {

using Call = RecordingCanvas::Call;

using test::Hand;

// A summary along the meeting length, the last strategy's name long.
SweepSummary LengthSummary(int strategies) {
    SweepPlan plan;
    PlaceAxis(plan, RobustnessAxis::kLength, {10, 50, 200});
    SweepSummary summary(plan);
    std::vector<std::string> names(static_cast<std::size_t>(strategies));
    for (int i = 0; i < strategies; ++i) names[static_cast<std::size_t>(i)] = "s" + std::to_string(i + 1);
    names.back() = "a strategy whose name is rather long";
    for (int level = 0; level < 3; ++level)
        for (int run = 0; run < 5; ++run) {
            std::vector<int> finals(names.size(), 10);
            finals[static_cast<std::size_t>(run % strategies)] = 20 + level;
            summary.Add(Hand(level, names, finals));
        }
    return summary;
}

std::vector<const Call*> CallsOf(const RecordingCanvas& c, Call::Kind kind) {
    std::vector<const Call*> calls;
    for (const Call& k : c.calls)
        if (k.kind == kind) calls.push_back(&k);
    return calls;
}

bool HasText(const RecordingCanvas& c, const std::string& text) {
    const auto texts = CallsOf(c, Call::kText);
    return std::any_of(texts.begin(), texts.end(), [&](const Call* k) { return k->text == text; });
}

// The figure: each strategy's curve through its three levels at x positions that follow the
// lengths, every whole name in the legend, the axis titled with its unit, the caption, and every
// text inside the canvas as DejaVu Sans measures it.
TEST(RobustnessFigure, CurvesFollowTheLevelsAndEveryNameIsWhole) {
    const SweepSummary summary = LengthSummary(12);
    RobustnessFigure figure;
    for (std::size_t i = 0; i < figure.colours.size(); ++i) figure.colours[i] = 0x00100000u * static_cast<Colour>(i + 1) + 7;
    figure.caption = "duello-cli sweep --def default.def --select a,b --lengths 10,50,200 --seeds 1..5 --noise 0 and "
                     "a few more words so that the caption needs a second line at this width";
    const int W = 13500;
    RecordingCanvas c(W, RobustnessFigureHeight(summary, figure, W, 6000));
    DrawRobustnessFigure(summary, figure, c);
    ASSERT_FALSE(c.calls.empty());
    EXPECT_EQ(c.calls.front().kind, Call::kClear);

    const std::vector<std::string> names = SummaryStrategies(summary);
    ASSERT_EQ(names.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(names[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(HasText(c, names[static_cast<std::size_t>(i)]));
        // The curve: the one polyline of the curve's width in its colour, through the three levels.
        std::vector<const Call*> curves;
        for (const Call* k : CallsOf(c, Call::kPolyline))
            if (k->stroke.colour == CurveColour(figure.colours, i) && k->stroke.width == 27) curves.push_back(k);
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<Point>& p = curves[0]->points;
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(curves[0]->stroke.dash, CurveDashOf(i));
        // x - x(10) in proportion to length - 10, within a twip of rounding.
        const double perMove = (p[2].x - p[0].x) / 190.0;
        EXPECT_GT(perMove, 0);
        EXPECT_NEAR(p[1].x - p[0].x, 40 * perMove, 1.5);
    }
    EXPECT_TRUE(HasText(c, "meeting length (moves)"));
    EXPECT_TRUE(HasText(c, "win frequency (%)"));
    EXPECT_TRUE(HasText(c, "Win frequency against the meeting length (bars: 95 % Wilson interval)"));
    // The caption, wrapped at its blanks, is all there.
    std::string caption;
    for (const Call* k : CallsOf(c, Call::kText))
        if (k->text.rfind("duello-cli", 0) == 0) caption = k->text;
    EXPECT_EQ(caption.rfind("duello-cli sweep --def", 0), 0u);
    std::string all;
    for (const Call* k : CallsOf(c, Call::kText)) all += k->text + " ";
    EXPECT_NE(all.find("--seeds 1..5"), std::string::npos);
    EXPECT_NE(all.find("second line at this width"), std::string::npos);
    for (const Call* k : CallsOf(c, Call::kText)) {
        const int width = TextWidthOf(k->text, k->style);
        const int left = k->style.align == TextAlign::kLeft     ? k->x1
                         : k->style.align == TextAlign::kCentre ? k->x1 - width / 2
                                                                : k->x1 - width;
        EXPECT_GE(left, 0) << k->text;
        EXPECT_LE(left + width, W) << k->text;
        EXPECT_LE(k->y1 + LineHeightOf(k->style), c.Height()) << k->text;
    }
}

// Thirty-five strategies: the figure grows taller so that the legend holds them all; a noise
// sweep's axis is in percent and labelled at its levels.
TEST(RobustnessFigure, GrowsForItsLegendAndLabelsNoiseInPercent) {
    const SweepSummary many = LengthSummary(35);
    RobustnessFigure figure;
    const int W = 13500, H = 6000;
    const int needed = RobustnessFigureHeight(many, figure, W, H);
    EXPECT_GT(needed, H);
    EXPECT_EQ(RobustnessFigureHeight(many, figure, W, needed + 3000), needed + 3000);
    RecordingCanvas c(W, needed);
    DrawRobustnessFigure(many, figure, c);
    std::map<std::string, int> legend;
    for (const std::string& name : SummaryStrategies(many))
        for (const Call* k : CallsOf(c, Call::kText))
            if (k->text == name) legend[name] = k->y1;
    EXPECT_EQ(legend.size(), 35u);
    int lowest = 0;
    for (const auto& [name, y] : legend) lowest = std::max(lowest, y);
    // The last legend line stays above the axis's labels.
    int axisTitle = 0;
    for (const Call* k : CallsOf(c, Call::kText))
        if (k->text == "meeting length (moves)") axisTitle = k->y1;
    EXPECT_LT(lowest, axisTitle);

    SweepSummary noise({0, 0.01, 0.05});
    for (int level = 0; level < 3; ++level) noise.Add(Hand(level, {"a", "b"}, {2, 1}));
    RecordingCanvas n(13500, 6000);
    DrawRobustnessFigure(noise, figure, n);
    EXPECT_TRUE(HasText(n, "noise (%)"));
    for (const char* label : {"0", "1", "5"}) EXPECT_TRUE(HasText(n, label)) << label;
}

}  // namespace
}  // namespace duello
