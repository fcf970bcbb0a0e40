// The robustness chart: each strategy's win frequency against the noise level, with the 95 % Wilson
// interval of every point as an error bar, drawn onto a Canvas.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "port/canvas.h"
#include "sim/sweep.h"

namespace duello {

/// Only the first ten strategies get a curve, in the ten curve colours, as on the main charts.
inline constexpr int kRobustnessCurves = 10;

/// The strategies of a summary in order of first appearance over its levels.
std::vector<std::string> SummaryStrategies(const SweepSummary& summary);

/// Clears the canvas and draws the axes (noise in percent across, win frequency up), the curves with
/// their error bars and a legend; strategy i of SummaryStrategies in colours[i]. An empty summary
/// draws the axes only.
void DrawRobustnessChart(const SweepSummary& summary, const std::array<Colour, 10>& colours, Canvas& c);

}  // namespace duello
