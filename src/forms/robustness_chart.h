// The robustness chart: each strategy's win frequency against the noise level, with the 95 % Wilson
// interval of every point as an error bar, drawn onto a Canvas.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "forms/robustness_axis.h"
#include "port/canvas.h"
#include "sim/sweep.h"

namespace duello {

/// On screen only the first ten strategies get a curve, in the ten curve colours, as on the main
/// charts; a drawing for a file draws every strategy.
inline constexpr int kRobustnessCurves = 10;

/// The share of a strategy's runs in which it fixed (took over the whole population).
double FixationFrequency(const SweepSummary::Strategy& s);

/// The strategies of a summary in order of first appearance over its levels.
std::vector<std::string> SummaryStrategies(const SweepSummary& summary);

/// Clears the canvas and draws the axes (noise in percent, or the parameter swept, across, win frequency up, or fixation
/// frequency for a summary of Moran runs), the curves with
/// their error bars and a legend of the first `curves` strategies of SummaryStrategies, strategy i
/// in CurveColour(colours, i) with CurveDashOf(i) and a marker of its own for each ten; under the
/// legend a note says how many are not drawn. An empty summary draws the axes only.
/// The axis is the one the summary's levels run along (AxisOfSummary), or `empty` for a summary
/// without levels (a window that has swept nothing yet shows the parameter chosen).
void DrawRobustnessChart(const SweepSummary& summary, const std::array<Colour, 10>& colours, Canvas& c,
                         int curves = kRobustnessCurves, RobustnessAxis empty = RobustnessAxis::kNoise);

/// The height in twips a canvas needs for a legend of `curves` strategies with its lines apart,
/// and never less than `height`.
int RobustnessChartHeight(int curves, int height);

}  // namespace duello
