#include "figures/robustness_figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/figure_text.h"
#include "forms/noise_setting.h"
#include "forms/robustness_axis.h"
#include "forms/robustness_chart.h"
#include "port/text_metrics.h"
#include "sim/charts.h"
#include "sim/sweep_output.h"

namespace duello {

namespace {

constexpr Colour kGridLine = 0x00DDDDDD;
constexpr int kMargin = 300;        // around the figure
constexpr int kSwatch = 450;        // a legend swatch's length
constexpr int kCurveWidth = 27;     // a curve's stroke
constexpr int kMinPlotHeight = 2400;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The sizes of the figure's texts, from its width (so that a figure made taller for its legend keeps
// them): labels of one 64th of it in whole pixels, 10 to 14 px.
struct Styles {
    TextStyle heading, label, caption;
    explicit Styles(int width) {
        const int px = std::clamp(width / 64 / 15, 10, 14);
        label.size = px * 15;
        heading = label;
        heading.size = (px + 2) * 15;
        heading.bold = true;
        caption = label;
        caption.size = (px - 1) * 15;
        caption.colour = 0x00404040;
    }
};

// Where everything goes on a canvas of W × H twips.
struct Layout {
    Styles styles;
    int left = 0, right = 0, top = 0, bottom = 0;  // the plot
    int legendX = 0, legendStep = 0;
    std::vector<std::string> caption;
    int captionY = 0;

    Layout(const SweepSummary& summary, const RobustnessFigure& figure, int W, int H) : styles(W) {
        const int labelHeight = LineHeightOf(styles.label);
        int nameWidth = 0;
        for (const std::string& name : SummaryStrategies(summary))
            nameWidth = std::max(nameWidth, TextWidthOf(name, styles.label));
        // The legend keeps two thirds of the width at most: the plot has a third or more.
        const int legendWidth = std::min(kSwatch + 150 + nameWidth, (W - 2 * kMargin) * 2 / 3);
        left = kMargin + TextWidthOf("100", styles.label) + 150;
        right = std::max(left + 300, W - kMargin - legendWidth - 300);
        legendX = right + 300;
        top = kMargin + LineHeightOf(styles.heading) + 150 + labelHeight + 150;
        caption = WrapText(figure.caption, styles.caption, W - 2 * kMargin);
        const int captionHeight = static_cast<int>(caption.size()) * LineHeightOf(styles.caption);
        captionY = H - kMargin - captionHeight;
        // Under the plot: the tick labels, the axis title, a gap, the caption.
        bottom = std::max(top + 300, captionY - (caption.empty() ? 0 : 200) - 2 * labelHeight - 250);
        legendStep = labelHeight * 4 / 3;
    }

    // The height the canvas needs for this legend and caption around a plot of kMinPlotHeight.
    int Needed(int strategies) const {
        const int plot = std::max(kMinPlotHeight, strategies * legendStep);
        const int captionHeight = static_cast<int>(caption.size()) * LineHeightOf(styles.caption);
        return top + plot + 2 * LineHeightOf(styles.label) + 250 + (caption.empty() ? 0 : 200) + captionHeight +
               kMargin;
    }
};

struct Scale {
    int left, right, top, bottom;
    double low, high;
    int X(double value) const { return Round(left + (value - low) / (high - low) * (right - left)); }
    int Y(double frequency) const { return Round(bottom - frequency * (bottom - top)); }
};

// The tick label of a value in the axis's unit: noise in percent without its sign (the title has it).
std::string TickText(RobustnessAxis axis, double value) {
    return axis == RobustnessAxis::kNoise ? NoisePercentText(value) : ShortestText(value);
}

void Segment(Canvas& c, int x1, int y1, int x2, int y2, const Stroke& stroke) {
    const Point points[] = {{x1, y1}, {x2, y2}};
    c.Polyline(points, stroke);
}

// A point's marker, closed: a square for the first ten strategies, then a diamond, a triangle, a cross.
void Marker(Canvas& c, int x, int y, Colour colour, CurveDash dash) {
    constexpr int r = 60;
    const Stroke stroke{colour, 22, CurveDash::kSolid};
    switch (dash) {
        case CurveDash::kSolid: {
            const Point square[] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}, {x - r, y - r}};
            c.Polyline(square, stroke);
            break;
        }
        case CurveDash::kDashed: {
            const int d = r + 15;
            const Point diamond[] = {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}, {x, y - d}};
            c.Polyline(diamond, stroke);
            break;
        }
        case CurveDash::kDotted: {
            const int d = r + 10;
            const Point triangle[] = {{x, y - d}, {x + d, y + r}, {x - d, y + r}, {x, y - d}};
            c.Polyline(triangle, stroke);
            break;
        }
        case CurveDash::kDashDotted:
            Segment(c, x - r, y - r, x + r, y + r, stroke);
            Segment(c, x - r, y + r, x + r, y - r, stroke);
            break;
    }
}

}  // namespace

int RobustnessFigureHeight(const SweepSummary& summary, const RobustnessFigure& figure, int width, int height) {
    const Layout layout(summary, figure, width, height);
    return std::max(height, layout.Needed(static_cast<int>(SummaryStrategies(summary).size())));
}

void DrawRobustnessFigure(const SweepSummary& summary, const RobustnessFigure& figure, Canvas& c) {
    c.Clear();
    const int W = c.Width(), H = c.Height();
    c.FillRect(0, 0, W, H, kWhite);
    const Layout layout(summary, figure, W, H);
    const Styles& st = layout.styles;
    const RobustnessAxis axis = AxisOfSummary(summary);
    const RobustnessAxisInfo& info = AxisInfo(axis);

    Scale p{layout.left, layout.right, layout.top, layout.bottom, 0, 1};
    std::vector<double> values;
    for (const auto& level : summary.levels) values.push_back(LevelValue(level, axis));
    if (!values.empty()) {
        p.low = *std::min_element(values.begin(), values.end());
        p.high = *std::max_element(values.begin(), values.end());
    }
    const double span = p.high > p.low ? p.high - p.low : axis == RobustnessAxis::kLength ? 10 : 0.01;
    p.low -= span / 20;
    p.high += span / 20;

    const std::string what = summary.fixations ? "Fixation frequency" : "Win frequency";
    c.Text(kMargin, kMargin, what + " " + info.caption + " (bars: 95 % Wilson interval)", st.heading);
    TextStyle axisTitle = st.label;
    axisTitle.bold = true;
    c.Text(kMargin, kMargin + LineHeightOf(st.heading) + 150,
           std::string(summary.fixations ? "fixation frequency (%)" : "win frequency (%)"), axisTitle);

    // The frequency axis: 0 to 100 % in steps of 20, a light line across at each.
    const Stroke ink{kBlack, 15, CurveDash::kSolid};
    const int labelHeight = LineHeightOf(st.label);
    TextStyle right = st.label;
    right.align = TextAlign::kRight;
    for (int k = 0; k <= 5; ++k) {
        const int y = p.Y(k / 5.0);
        if (k > 0) Segment(c, p.left, y, p.right, y, Stroke{kGridLine, 15, CurveDash::kSolid});
        Segment(c, p.left - 60, y, p.left, y, ink);
        c.Text(p.left - 100, y - labelHeight / 2, std::to_string(k * 20), right);
    }
    const Point axes[] = {{p.left, p.top}, {p.left, p.bottom}, {p.right, p.bottom}};
    c.Polyline(axes, ink);

    // The swept parameter across: a tick at each level, labels there or at round steps.
    TextStyle centred = st.label;
    centred.align = TextAlign::kCentre;
    const std::vector<double> labelled =
        LabelledValues(values, p.low, p.high, p.right - p.left, AxisScale(axis),
                       [&](double v) { return TextWidthOf(TickText(axis, v), st.label); });
    for (double v : values) Segment(c, p.X(v), p.bottom, p.X(v), p.bottom + 60, ink);
    for (double v : labelled) {
        Segment(c, p.X(v), p.bottom, p.X(v), p.bottom + 60, ink);
        c.Text(p.X(v), p.bottom + 100, TickText(axis, v), centred);
    }
    TextStyle titleStyle = centred;
    titleStyle.bold = true;
    c.Text((p.left + p.right) / 2, p.bottom + 150 + labelHeight, info.title, titleStyle);

    // Every strategy: its curve, a marker and a Wilson bar at each level, and its legend line.
    const std::vector<std::string> names = SummaryStrategies(summary);
    const int curves = static_cast<int>(names.size());
    const std::vector<std::size_t> order = LevelsInOrder(summary, axis);
    // Curves side by side at a level, so that their bars stay apart, within a fortieth of the plot.
    const int spread = curves > 1 ? std::min(40, (p.right - p.left) / 40 / (curves - 1)) : 0;
    for (int i = 0; i < curves; ++i) {
        const Colour colour = CurveColour(figure.colours, i);
        const CurveDash dash = CurveDashOf(i);
        const int shift = Round((i - (curves - 1) / 2.0) * spread);
        const Stroke bar{colour, 15, CurveDash::kSolid};
        std::vector<Point> curve;
        for (std::size_t l : order) {
            const auto& level = summary.levels[l];
            const auto found = level.byName.find(names[static_cast<std::size_t>(i)]);
            if (found == level.byName.end()) continue;
            const auto& s = level.strategies[found->second];
            const int x = p.X(LevelValue(level, axis)) + shift;
            const int y = p.Y(summary.fixations ? FixationFrequency(s) : s.WinFrequency());
            const Interval wilson = summary.fixations ? WilsonInterval(s.fixations, s.runs) : s.Wilson();
            const int yLow = p.Y(wilson.low), yHigh = p.Y(wilson.high);
            Segment(c, x, yLow, x, yHigh, bar);
            Segment(c, x - 45, yLow, x + 45, yLow, bar);
            Segment(c, x - 45, yHigh, x + 45, yHigh, bar);
            Marker(c, x, y, colour, dash);
            curve.push_back({x, y});
        }
        if (curve.size() > 1) c.Polyline(curve, Stroke{colour, kCurveWidth, dash});
        const int y = p.top + i * layout.legendStep + labelHeight / 2;
        Segment(c, layout.legendX, y, layout.legendX + kSwatch, y, Stroke{colour, 45, dash});
        Marker(c, layout.legendX + kSwatch / 2, y, colour, dash);
        c.Text(layout.legendX + kSwatch + 150, y - labelHeight / 2, names[static_cast<std::size_t>(i)], st.label);
    }

    int y = layout.captionY;
    for (const std::string& line : layout.caption) {
        c.Text(kMargin, y, line, st.caption);
        y += LineHeightOf(st.caption);
    }
}

}  // namespace duello
