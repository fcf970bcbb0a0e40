#include "sim/charts.h"

#include <algorithm>
#include <cmath>

#include "model/text_number.h"

namespace duello {

namespace {

constexpr int kColourAxes = 0;  // colour 1: axes and default text

int Round(double v) { return static_cast<int>(std::lround(v)); }

/// Twips geometry of a chart of width W and height H over G generations.
struct Frame {
    int W, H, G;

    Frame(const Canvas& sized, int generations) : W(sized.Width()), H(sized.Height()), G(std::max(1, generations)) {}

    double Span() const { return (W - 1245.0) / G; }
    int X(int g) const { return Round(650 + g * Span()); }
    int Base() const { return H - 1010; }
    double Rise() const { return H - 1210.0; }
    int YPopulation(double v, int peak) const { return Round(Base() - v * Rise() / peak); }
    int YPercent(double p) const { return Round(Base() - p * Rise() / 100); }
    /// y of the i-th of the eleven vertical ticks, from the top (i = 0) down to the axis (i = 10).
    int TickY(int i) const { return Round(200 + i * Rise() / 10); }
    int TickLabelY(int i) const { return Round(100 + i * Rise() / 10); }
};

Colour Curve(const World& w, int index) { return w.CurveColours[static_cast<std::size_t>(index)]; }

// A legend name cut, with an ellipsis, to the width of its column, so that it does not run
// into the next one; the grids show every name whole.
std::string LegendName(const Canvas& c, const std::string& name) {
    constexpr int kColumn = 1400 - 60;
    constexpr const char* kEllipsis = "\x85";  // "…" in Windows-1252
    if (c.TextWidth(name) <= kColumn) return name;
    std::string cut = name;
    while (!cut.empty() && c.TextWidth(cut + kEllipsis) > kColumn) cut.pop_back();
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut + kEllipsis;
}

// The empty chart with both axes and the labelled generation ticks, shared by the two charts.
void DrawGenerationAxis(const World& w, Canvas& c, const Frame& f) {
    const Colour ink = Curve(w, kColourAxes);
    c.Clear();
    c.Line(650, f.Base(), f.W - 600, f.Base(), ink);
    c.Line(650, f.Base(), 650, 200, ink);
    const int s = GenerationTickStep(f.G);
    for (int i = 0; i <= f.G; i += s) {
        c.Line(f.X(i), f.Base(), f.X(i), f.H - 910, ink);
        const std::string label = PrintedNumber(i);
        int x = Round(550 + i * f.Span());
        // Beyond the ecological evolution's 1001 generations a label has up to seven digits: the last
        // one is kept inside the chart.
        if (f.G > 1001) x = std::min(x, f.W - 60 - c.TextWidth(label));
        c.Print(x, f.H - 910, label, ink);
    }
}

}  // namespace

Colour CurveColour(const std::array<Colour, 10>& colours, int i) {
    if (i < kCurveCount) return colours[static_cast<std::size_t>(std::max(0, i))];
    // 0x00BBGGRR. Ten for the dashed curves, ten for the dotted, five for the dash-dotted: darker and
    // mid tones, apart from the ten curve colours (black, blue, magenta, red, green, light blue, cyan,
    // yellow, pink, orange).
    static constexpr std::array<Colour, 25> kFurther = {
        0x00000080,  // maroon
        0x00808000,  // teal
        0x00008080,  // olive
        0x00800080,  // purple
        0x00800000,  // navy
        0x00808080,  // grey
        0x002D52A0,  // sienna
        0x0000C800,  // lime green
        0x0020A5DA,  // goldenrod
        0x00B48246,  // steel blue
        0x003C14DC,  // crimson
        0x004F4F2F,  // dark slate grey
        0x001E69D2,  // chocolate
        0x0082004B,  // indigo
        0x00578B2E,  // sea green
        0x00B469FF,  // hot pink
        0x006BB7BD,  // dark khaki
        0x00CD5A6A,  // slate blue
        0x008B8B00,  // dark cyan
        0x0032CD9A,  // yellow green
        0x004763FF,  // tomato
        0x00701919,  // midnight blue
        0x002F6B55,  // dark olive green
        0x008F8FBC,  // rosy brown
        0x00D30094,  // dark violet
    };
    return kFurther[static_cast<std::size_t>(i - kCurveCount) % kFurther.size()];
}

CurveDash CurveDashOf(int i) {
    if (i < kCurveCount) return CurveDash::kSolid;
    if (i < 2 * kCurveCount) return CurveDash::kDashed;
    if (i < 3 * kCurveCount) return CurveDash::kDotted;
    return CurveDash::kDashDotted;
}

std::string CurvesNotDrawnNote(int count, int drawn, const std::string& see) {
    if (count <= drawn) return {};
    std::string note = std::to_string(count - drawn) + " more not drawn";
    if (!see.empty()) note += " (see " + see + ")";
    return note;
}

int GenerationTickStep(int generations) {
    if (generations > 1001) {
        // Only a Moran run has this many: about five to ten labelled ticks.
        for (long long power = 100;; power *= 10)
            for (long long factor : {1, 2, 5})
                if (generations <= 10 * factor * power) return static_cast<int>(factor * power);
    }
    if (generations < 20) return 1;
    if (generations < 50) return 5;
    if (generations < 100) return 10;
    for (int limit = 200, step = 20; limit <= 900; limit += 100, step += 10)
        if (generations < limit) return step;
    return 100;
}

int ChartRows::Row(int j) const {
    if (shown <= 1 || rows <= 1) return 0;
    if (!Thinned()) return j;
    // Rounded to the nearest row: the drawn rows lie evenly spread from row 0 to the last.
    const long long span = static_cast<long long>(rows - 1), parts = static_cast<long long>(shown - 1);
    return static_cast<int>((2 * j * span + parts) / (2 * parts));
}

int ChartRows::FirstAtOrAfter(int g) const {
    if (!Thinned()) return std::clamp(g, 0, shown);
    if (rows <= 1) return g <= 0 ? 0 : shown;
    int j = static_cast<int>(static_cast<long long>(std::max(g, 0)) * (shown - 1) / (rows - 1));
    j = std::clamp(j, 0, shown);
    while (j > 0 && Row(j - 1) >= g) --j;
    while (j < shown && Row(j) < g) ++j;
    return j;
}

ChartRows ChartRowsOf(const Canvas& sized, int rows, bool thinnable) {
    if (!thinnable) return {rows, rows};
    constexpr int kTwipsPerPixel = 15;
    // The generation axis: from X(0) = 650 to W - 600, less the 645 twips that X's span leaves out.
    const int pixels = std::max(2, (sized.Width() - 1245) / kTwipsPerPixel);
    return {rows, std::min(rows, pixels)};
}

ChartRows ChartRowsOf(const World& w, const Canvas& sized) {
    return ChartRowsOf(sized, w.Run.trajectory.GenerationCount(), w.Run.def.dynamics.name != kDefaultDynamics);
}

std::string ThinnedNote(const ChartRows& rows) {
    if (!rows.Thinned()) return {};
    return "Thinned evenly: " + std::to_string(rows.shown) + " of " + std::to_string(rows.rows) + " generations drawn";
}

namespace {

// Under a thinned chart's axis, at its right end.
void PrintThinnedNote(const World& w, Canvas& c, const Canvas& sized, int generations) {
    const std::string note = ThinnedNote(ChartRowsOf(sized, generations, w.Run.def.dynamics.name != kDefaultDynamics));
    if (note.empty()) return;
    c.Print(std::max(200, sized.Width() - 600 - c.TextWidth(note)), sized.Height() - 200, note, Curve(w, kColourAxes));
}

}  // namespace

void DrawPopulationAxes(const World& w, ChartPair charts, int generations, int peak) {
    Canvas& c = charts.population;
    const Frame f(charts.population, generations);
    const Colour ink = Curve(w, kColourAxes);
    DrawGenerationAxis(w, c, f);

    const int scale = peak > 0 ? peak : 1;
    const double v = scale / 10.0;
    for (int i = 0; i <= 10; ++i) {
        c.Line(550, f.TickY(i), 650, f.TickY(i), ink);
        c.Print(50, f.TickLabelY(i), PrintedNumber((10 - i) * v), ink);
    }

    const int n = w.Run.Count();
    for (int i = 1; i <= n && i <= kCurveCount; ++i) {
        const int x = 700 * (i + (i % 2)) - 1200;
        const int y = (f.H - 700) + 250 * (1 - (i % 2));
        c.Print(x, y, LegendName(c, w.Run.Name(i - 1)), Curve(w, i - 1));
    }
    // Under the legend's two lines: the strategies without a curve are not silently left out.
    if (n > kCurveCount) c.Print(200, f.H - 200, CurvesNotDrawnNote(n, kCurveCount, "Export chart"), ink);
    PrintThinnedNote(w, c, charts.population, generations);
}

void DrawCooperationAxes(const World& w, ChartPair charts, int generations) {
    Canvas& c = charts.cooperation;
    const Frame f(charts.population, generations);
    const Colour ink = Curve(w, kColourAxes);
    DrawGenerationAxis(w, c, f);
    for (int i = 0; i <= 10; ++i) {
        c.Line(550, f.TickY(i), 650, f.TickY(i), ink);
        c.Print(40, f.TickLabelY(i), PlainNumber((10 - i) * 10) + "%", ink);
    }
    c.Print(4000, f.H - 500, "Cooperations", ink);
    PrintThinnedNote(w, c, charts.population, generations);
}

std::string CooperationLabel(float rate) { return PlainNumber(std::floor(rate + 0.5)) + " %"; }

ReplayView ResetEvolutionDisplay(World& w, ChartPair charts) {
    const Trajectory& t = w.Run.trajectory;
    w.Replay.CurrentGeneration = 1;
    w.Replay.PopulationStable = 0;
    ReplayView view;
    if (w.ResultsValid) {
        view.shown = DisplayedGeneration(w);
        charts.population.Clear();
        charts.cooperation.Clear();
        DrawPopulationAxes(w, charts, t.GenerationCount(), t.PeakPopulation);
        DrawCooperationAxes(w, charts, t.GenerationCount());
    } else {
        charts.population.Clear();
        charts.cooperation.Clear();
    }
    view.stopAnimation = true;
    view.shown.number = std::string(1, '0');  // assigning the literal trips a false -Wrestrict of GCC 12
    return view;
}

ReplayView AdvanceEvolutionDisplay(World& w, ChartPair charts, int steps) {
    const Trajectory& r = w.Run.trajectory;
    const Frame f(charts.population, r.GenerationCount());
    const ChartRows drawn = ChartRowsOf(w, charts.population);
    const int peak = r.PeakPopulation > 0 ? r.PeakPopulation : 1;
    const int n = std::min(w.Run.Count(), kCurveCount);
    ReplayView view;
    for (int step = 0; step < steps; ++step) {
        const int g = w.Replay.CurrentGeneration;
        if (g >= r.GenerationCount() || g < 1) {
            view.stopAnimation = true;
            continue;
        }
        // The segment from row a to row b: a = g - 1 and b = g unless the chart is thinned, when b
        // is the next row drawn and a the one drawn before it.
        const int j = drawn.FirstAtOrAfter(g);
        const int b = j < drawn.shown ? drawn.Row(j) : r.GenerationCount() - 1;
        const int a = drawn.Thinned() ? drawn.Row(std::max(0, j - 1)) : g - 1;
        Canvas& cooperation = charts.cooperation;
        if (a >= 1)
            cooperation.CurveLine(f.X(a), f.YPercent(r.CooperationRate[static_cast<std::size_t>(a)]), f.X(b), f.YPercent(r.CooperationRate[static_cast<std::size_t>(b)]),
                                  Curve(w, kColourCooperation));
        if (a >= 1) cooperation.Print(5200, f.H - 500, CooperationLabel(r.CooperationRate[static_cast<std::size_t>(a)]), kWhite);
        cooperation.Print(5200, f.H - 500, CooperationLabel(r.CooperationRate[static_cast<std::size_t>(b)]), kBlack);

        for (int i = 0; i < n; ++i) {
            if (r.PopulationHistory(i, a) == 0) continue;  // extinct at a: PopulationSegmentDrawn
            charts.population.CurveLine(f.X(a), f.YPopulation(r.PopulationHistory(i, a), peak), f.X(b),
                                        f.YPopulation(r.PopulationHistory(i, b), peak), Curve(w, i));
        }
        w.Replay.CurrentGeneration = b + 1;
    }
    view.shown = DisplayedGeneration(w);
    return view;
}

}  // namespace duello
