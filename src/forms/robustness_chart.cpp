#include "forms/robustness_chart.h"

#include <algorithm>
#include <cmath>

#include "forms/noise_setting.h"
#include "forms/robustness_axis.h"
#include "sim/charts.h"
#include "sim/sweep_output.h"

namespace duello {

namespace {

constexpr Colour kInk = kBlack;
constexpr Colour kGridLine = 0x00DDDDDD;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The plot area in twips and the scales of both axes.
struct Plot {
    int left, right, top, bottom;
    double low, high;  // range of the axis's values shown

    int X(double value) const { return Round(left + (value - low) / (high - low) * (right - left)); }
    int Y(double frequency) const { return Round(bottom - frequency * (bottom - top)); }
};

// A line in a dash pattern, as pieces of solid line along it (lengths in twips, on and off in turn).
void DashedLine(Canvas& c, int x1, int y1, int x2, int y2, Colour colour, CurveDash dash) {
    static const std::vector<int> kDashed = {120, 80}, kDotted = {30, 60}, kDashDotted = {120, 60, 30, 60};
    if (dash == CurveDash::kSolid) {
        c.Line(x1, y1, x2, y2, colour);
        return;
    }
    const std::vector<int>& pattern =
        dash == CurveDash::kDashed ? kDashed : dash == CurveDash::kDotted ? kDotted : kDashDotted;
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length < 1) return;
    double at = 0;
    for (std::size_t k = 0; at < length; k = (k + 1) % pattern.size()) {
        const double end = std::min(length, at + pattern[k]);
        if (k % 2 == 0)
            c.Line(Round(x1 + (x2 - x1) * at / length), Round(y1 + (y2 - y1) * at / length),
                   Round(x1 + (x2 - x1) * end / length), Round(y1 + (y2 - y1) * end / length), colour);
        at = end;
    }
}

// The marker of a point: a square for the first ten strategies, then a diamond, a triangle, a cross.
void Marker(Canvas& c, int x, int y, Colour colour, CurveDash dash) {
    constexpr int r = 60;
    switch (dash) {
        case CurveDash::kSolid:
            c.Line(x - r, y - r, x + r, y - r, colour);
            c.Line(x + r, y - r, x + r, y + r, colour);
            c.Line(x + r, y + r, x - r, y + r, colour);
            c.Line(x - r, y + r, x - r, y - r, colour);
            break;
        case CurveDash::kDashed:
            c.Line(x, y - r - 15, x + r + 15, y, colour);
            c.Line(x + r + 15, y, x, y + r + 15, colour);
            c.Line(x, y + r + 15, x - r - 15, y, colour);
            c.Line(x - r - 15, y, x, y - r - 15, colour);
            break;
        case CurveDash::kDotted:
            c.Line(x, y - r - 10, x + r + 10, y + r, colour);
            c.Line(x + r + 10, y + r, x - r - 10, y + r, colour);
            c.Line(x - r - 10, y + r, x, y - r - 10, colour);
            break;
        case CurveDash::kDashDotted:
            c.Line(x - r, y - r, x + r, y + r, colour);
            c.Line(x - r, y + r, x + r, y - r, colour);
            break;
    }
}

}  // namespace

int RobustnessChartHeight(int curves, int height) { return std::max(height, 1300 + 260 * std::max(0, curves)); }

double FixationFrequency(const SweepSummary::Strategy& s) {
    return s.runs ? static_cast<double>(s.fixations) / static_cast<double>(s.runs) : 0;
}

std::vector<std::string> SummaryStrategies(const SweepSummary& summary) {
    std::vector<std::string> names;
    for (const auto& level : summary.levels)
        for (const auto& s : level.strategies)
            if (std::find(names.begin(), names.end(), s.name) == names.end()) names.push_back(s.name);
    return names;
}

void DrawRobustnessChart(const SweepSummary& summary, const std::array<Colour, 10>& colours, Canvas& c,
                         int curveLimit, RobustnessAxis empty) {
    c.Clear();
    const int W = c.Width(), H = c.Height();
    const RobustnessAxis axis = summary.levels.empty() ? empty : AxisOfSummary(summary);
    const auto valueOf = [axis](const SweepSummary::Level& level) { return LevelValue(level, axis); };
    Plot p{900, std::max(1500, W - 2600), 500, std::max(900, H - 800), 0, 1};
    if (!summary.levels.empty()) {
        auto [lo, hi] = std::minmax_element(summary.levels.begin(), summary.levels.end(),
                                            [&](const auto& a, const auto& b) { return valueOf(a) < valueOf(b); });
        p.low = valueOf(*lo);
        p.high = valueOf(*hi);
    }
    // A margin of a twentieth of the range on both sides keeps the end points off the axis.
    const double span = p.high > p.low ? p.high - p.low : axis == RobustnessAxis::kLength ? 10 : 0.01;
    p.low -= span / 20;
    p.high += span / 20;

    // A sweep of Moran runs shows how often each strategy took over the whole population.
    c.Print(p.left, 100,
            std::string(summary.fixations ? "Fixation frequency " : "Win frequency ") + AxisInfo(axis).caption +
                " (bars: 95 % Wilson interval)",
            kInk);
    for (int k = 0; k <= 5; ++k) {
        const int y = p.Y(k / 5.0);
        if (k > 0) c.Line(p.left + 1, y, p.right, y, kGridLine);
        c.Line(p.left - 60, y, p.left, y, kInk);
        const std::string label = std::to_string(k * 20) + " %";
        c.Print(p.left - 100 - c.TextWidth(label), y - 110, label, kInk);
    }
    c.Line(p.left, p.bottom, p.right, p.bottom, kInk);
    c.Line(p.left, p.bottom, p.left, p.top, kInk);
    // A tick at every level, labelled there when the labels keep apart, else labels at round steps.
    std::vector<double> values;
    for (const auto& level : summary.levels) values.push_back(valueOf(level));
    const std::vector<double> labelled = LabelledValues(
        values, p.low, p.high, p.right - p.left, AxisScale(axis), [&](double v) { return c.TextWidth(AxisValueText(axis, v)); });
    for (double v : values) c.Line(p.X(v), p.bottom, p.X(v), p.bottom + 60, kInk);
    for (double v : labelled) {
        const int x = p.X(v);
        if (std::find(values.begin(), values.end(), v) == values.end()) c.Line(x, p.bottom, x, p.bottom + 60, kInk);
        const std::string label = AxisValueText(axis, v);
        c.Print(x - c.TextWidth(label) / 2, p.bottom + 100, label, kInk);
    }
    const std::string title = axis == RobustnessAxis::kNoise ? "noise" : AxisInfo(axis).title;
    c.Print((p.left + p.right) / 2 - c.TextWidth(title) / 2, p.bottom + 400, title, kInk);

    const std::vector<std::string> names = SummaryStrategies(summary);
    const int curves = std::min<int>(std::max(0, curveLimit), static_cast<int>(names.size()));
    const std::vector<std::size_t> order = LevelsInOrder(summary, axis);
    const int legendStep = curves > 0 ? std::min(260, (p.bottom - p.top) / curves) : 260;
    for (int i = 0; i < curves; ++i) {
        const Colour colour = CurveColour(colours, i);
        const CurveDash dash = CurveDashOf(i);
        // Each curve slightly to the side of the others, so that their error bars stay apart.
        const int shift = Round((i - (curves - 1) / 2.0) * 40);
        bool started = false;
        int lastX = 0, lastY = 0;
        for (std::size_t l : order) {
            const auto& level = summary.levels[l];
            const auto found = level.byName.find(names[static_cast<std::size_t>(i)]);
            if (found == level.byName.end()) continue;
            const auto& s = level.strategies[found->second];
            const int x = p.X(valueOf(level)) + shift;
            const int y = p.Y(summary.fixations ? FixationFrequency(s) : s.WinFrequency());
            const Interval wilson = summary.fixations ? WilsonInterval(s.fixations, s.runs) : s.Wilson();
            const int yLow = p.Y(wilson.low), yHigh = p.Y(wilson.high);
            c.Line(x, yLow, x, yHigh, colour);
            c.Line(x - 45, yLow, x + 45, yLow, colour);
            c.Line(x - 45, yHigh, x + 45, yHigh, colour);
            Marker(c, x, y, colour, dash);
            if (started) DashedLine(c, lastX, lastY, x, y, colour, dash);
            started = true;
            lastX = x;
            lastY = y;
        }
        const int y = p.top + i * legendStep;
        DashedLine(c, p.right + 250, y + 110, p.right + 600, y + 110, colour, dash);
        if (dash != CurveDash::kSolid) Marker(c, p.right + 425, y + 110, colour, dash);
        c.Print(p.right + 700, y, names[static_cast<std::size_t>(i)], colour);
    }
    // The strategies left out are said under the legend, with where to see them drawn.
    const int count = static_cast<int>(names.size());
    if (count > curves) {
        const int y = p.top + curves * legendStep + 60;
        c.Print(p.right + 250, y, CurvesNotDrawnNote(count, curves, ""), kInk);
        c.Print(p.right + 250, y + 230, "(see Save chart as PNG)", kInk);
    }
}

}  // namespace duello
