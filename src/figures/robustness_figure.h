// The robustness chart as a figure for a file (SVG, PNG): each strategy's win or fixation frequency
// against the swept parameter with its Wilson bars, every strategy in the legend by its whole name,
// axis titles with their units and a caption, drawn with the Canvas figure calls at any size.
#pragma once

#include <array>
#include <string>

#include "port/canvas.h"
#include "sim/sweep.h"

namespace duello {

/// What a figure shows besides the summary.
struct RobustnessFigure {
    /// The ten curve colours (World::CurveColours); curve i takes CurveColour(colours, i).
    std::array<Colour, 10> colours{};
    /// Under the chart, wrapped at the figure's width: the sweep command or its settings (Windows-1252).
    std::string caption;
};

/// The height in twips a figure `width` twips wide needs so that its legend (one line a strategy)
/// and its caption fit beside and under a plot of at least a third of the width, never less than
/// `height`.
int RobustnessFigureHeight(const SweepSummary& summary, const RobustnessFigure& figure, int width, int height);

/// Draws the figure over the whole canvas: a heading, the frequency axis in percent (its title above
/// it), the swept parameter across with its title and unit (AxisOfSummary; ticks at the levels, or
/// at round steps when their labels would run together), each strategy's curve (Polyline in its
/// colour and dash pattern) with a marker and a Wilson bar at each level, a legend of every strategy
/// (a swatch and its whole name in dark text) and the caption. Texts are placed with TextWidthOf,
/// so every surface lays the figure out alike. An empty summary draws the axes only.
void DrawRobustnessFigure(const SweepSummary& summary, const RobustnessFigure& figure, Canvas& c);

}  // namespace duello
