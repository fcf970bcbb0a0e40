// The evolution chart of the last run drawn for a file: at any size, every participant with its
// whole name in the legend, axis titles and a caption naming how the run was made.
#pragma once

#include <string>

#include "model/world.h"
#include "port/canvas.h"

namespace duello {

enum class ChartKind { kPopulations, kCooperations };

/// The caption under a chart: payoffs, meeting length, noise, seed and draws skipped (as
/// duello-cli's --seed and --skip take them), then the continuation when meetings may end early
/// and the dynamic with its settings when it is not the ecological evolution.
std::string ChartCaption(const RunDef& def);

/// The height in twips a chart `width` × `height` twips needs: that height, more for a population
/// chart whose legend of more than ten names needs more rows than one of ten (its plot keeps the
/// height it has with ten).
int ChartHeight(const World& w, ChartKind kind, int width, int height);

/// Draws the chart of w's last run over the whole canvas (white under it).
void DrawChart(const World& w, ChartKind kind, Canvas& c);

/// Stroke widths of a chart, in twips: the curves, and the legend's swatches (solid, dashed).
inline constexpr int kChartCurveWidth = 27;
inline constexpr int kChartSwatchWidth = 45;
inline constexpr int kChartDashedSwatchWidth = 36;

}  // namespace duello
