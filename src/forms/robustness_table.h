// What the robustness window says of a sweep in words and numbers: the line naming what was swept
// and with what, and its table as CSV with numbers as numbers and units in the header.
#pragma once

#include <string>

#include "forms/robustness_axis.h"
#include "sim/sweep.h"

namespace duello {

/// The line above the chart (Windows-1252): "Results of seeds 1 to 100 at noise 0, 1, 2 % for tit for
/// tat (100), ...; 100 moves a meeting, payoffs R 3, S 0, T 5, P 1." for a noise sweep; along
/// another axis its values ("at meeting lengths 10, 50 moves") and the fixed noise after the
/// participants; the Moran settings not swept at the end for a Moran sweep.
std::string SweepResultsText(const SweepPlan& plan, RobustnessAxis axis);

/// The table of the summary as CSV (UTF-8, a header row, every line ending with CR LF), in the
/// window table's column order. Each row: the value of each swept axis (VisitSweptValues) and the
/// noise, each in its own column as a plain number (noise 0.01, length 100), the strategy, its runs,
/// wins and ties, the win frequency, its Wilson interval and the mean and deviation of the final
/// share in percent (72.96), and the level's mean final cooperation rate in percent. A Moran summary
/// gives runs, fixations, fixation frequency, its Wilson interval, mean steps to fixation (empty when
/// it never fixed), the level's unfixed runs, wins, mean final share and cooperation. Percentages
/// have at most four decimals; the header gives each column's unit: "noise (probability)",
/// "win frequency (%)", "Wilson low (%)".
std::string RobustnessCsv(const SweepSummary& summary);

}  // namespace duello
