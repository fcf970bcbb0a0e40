#include "forms/robustness_chart.h"

#include <algorithm>
#include <cmath>

#include "forms/noise_setting.h"
#include "sim/sweep_output.h"

namespace duello {

namespace {

constexpr Colour kInk = kBlack;
constexpr Colour kGridLine = 0x00DDDDDD;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The plot area in twips and the scales of both axes.
struct Plot {
    int left, right, top, bottom;
    double low, high;  // noise range shown

    int X(double noise) const { return Round(left + (noise - low) / (high - low) * (right - left)); }
    int Y(double frequency) const { return Round(bottom - frequency * (bottom - top)); }
};

}  // namespace

std::vector<std::string> SummaryStrategies(const SweepSummary& summary) {
    std::vector<std::string> names;
    for (const auto& level : summary.levels)
        for (const auto& s : level.strategies)
            if (std::find(names.begin(), names.end(), s.name) == names.end()) names.push_back(s.name);
    return names;
}

void DrawRobustnessChart(const SweepSummary& summary, const std::array<Colour, 10>& colours, Canvas& c) {
    c.Clear();
    const int W = c.Width(), H = c.Height();
    Plot p{900, std::max(1500, W - 2600), 500, std::max(900, H - 800), 0, 1};
    if (!summary.levels.empty()) {
        auto [lo, hi] = std::minmax_element(summary.levels.begin(), summary.levels.end(),
                                            [](const auto& a, const auto& b) { return a.noise < b.noise; });
        p.low = lo->noise;
        p.high = hi->noise;
    }
    // A margin of a twentieth of the range on both sides keeps the end points off the axis.
    const double span = p.high > p.low ? p.high - p.low : 0.01;
    p.low -= span / 20;
    p.high += span / 20;

    c.Print(p.left, 100, "Win frequency against noise (bars: 95 % Wilson interval)", kInk);
    for (int k = 0; k <= 5; ++k) {
        const int y = p.Y(k / 5.0);
        if (k > 0) c.Line(p.left + 1, y, p.right, y, kGridLine);
        c.Line(p.left - 60, y, p.left, y, kInk);
        const std::string label = std::to_string(k * 20) + " %";
        c.Print(p.left - 100 - c.TextWidth(label), y - 110, label, kInk);
    }
    c.Line(p.left, p.bottom, p.right, p.bottom, kInk);
    c.Line(p.left, p.bottom, p.left, p.top, kInk);
    for (const auto& level : summary.levels) {
        const int x = p.X(level.noise);
        c.Line(x, p.bottom, x, p.bottom + 60, kInk);
        const std::string label = NoiseLevelText(level.noise);
        c.Print(x - c.TextWidth(label) / 2, p.bottom + 100, label, kInk);
    }
    const std::string axis = "noise";
    c.Print((p.left + p.right) / 2 - c.TextWidth(axis) / 2, p.bottom + 400, axis, kInk);

    const std::vector<std::string> names = SummaryStrategies(summary);
    const int curves = std::min<int>(kRobustnessCurves, static_cast<int>(names.size()));
    // Levels in order of noise, so that each curve runs from left to right.
    std::vector<std::size_t> order(summary.levels.size());
    for (std::size_t l = 0; l < order.size(); ++l) order[l] = l;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return summary.levels[a].noise < summary.levels[b].noise; });
    const int legendStep = curves > 0 ? std::min(260, (p.bottom - p.top) / curves) : 260;
    for (int i = 0; i < curves; ++i) {
        const Colour colour = colours[static_cast<std::size_t>(i)];
        // Each curve slightly to the side of the others, so that their error bars stay apart.
        const int shift = Round((i - (curves - 1) / 2.0) * 40);
        bool started = false;
        int lastX = 0, lastY = 0;
        for (std::size_t l : order) {
            const auto& level = summary.levels[l];
            const auto found = level.byName.find(names[static_cast<std::size_t>(i)]);
            if (found == level.byName.end()) continue;
            const auto& s = level.strategies[found->second];
            const int x = p.X(level.noise) + shift;
            const int y = p.Y(s.WinFrequency());
            const Interval wilson = s.Wilson();
            const int yLow = p.Y(wilson.low), yHigh = p.Y(wilson.high);
            c.Line(x, yLow, x, yHigh, colour);
            c.Line(x - 45, yLow, x + 45, yLow, colour);
            c.Line(x - 45, yHigh, x + 45, yHigh, colour);
            c.Line(x - 60, y - 60, x + 60, y - 60, colour);
            c.Line(x + 60, y - 60, x + 60, y + 60, colour);
            c.Line(x + 60, y + 60, x - 60, y + 60, colour);
            c.Line(x - 60, y + 60, x - 60, y - 60, colour);
            if (started) c.Line(lastX, lastY, x, y, colour);
            started = true;
            lastX = x;
            lastY = y;
        }
        const int y = p.top + i * legendStep;
        c.Line(p.right + 250, y + 110, p.right + 600, y + 110, colour);
        c.Print(p.right + 700, y, names[static_cast<std::size_t>(i)], colour);
    }
}

}  // namespace duello
