// A run: the round-robin tournament of the selection, then the ecological evolution of its populations.
#pragma once

#include <string>

#include "model/world.h"
#include "port/canvas.h"
#include "port/ui.h"

namespace duello {

/// Why a selection cannot be run before any meeting is played; empty when it can.
/// Covers what the result tables cannot hold (16-bit scores and populations) and an evolution
/// whose cooperation rate would divide by zero.
std::string RunRefusal(const World& w);

/// Plays the tournament and computes every generation of the evolution. On success the result
/// tables are filled and ResultsValid is set; otherwise a message says why and ResultsValid stays
/// clear. populationChart, when given, is cleared before the tournament.
bool RunSimulation(World& w, Ui& ui, Canvas* populationChart = nullptr);

/// The ranking by tournament total (highest first; among equals the later strategy first), one
/// line per strategy ending with CR. Marks RunStats.Ranked as it goes.
std::string RankingText(World& w);

/// Ranking order as 0-based selection indexes (the order of RankingText).
std::vector<int> RankingOrder(World& w);

/// Text of the cell (row, col) of the generations grid: row 0 holds the names, column 0 of row g
/// "  g", cell (g, i) the population of strategy i after generation g, g = 1 .. GenerationCount - 1.
std::string GenerationsGridCell(const World& w, int row, int col);

/// Shows in the main grid's population column the generation before CurrentGeneration and its
/// number: populations[i] for each participant, the number for Text1.
struct GenerationOnDisplay {
    std::vector<std::string> populations;
    std::string number;
};
GenerationOnDisplay ShowGenerationInGrid(const World& w);

}  // namespace duello
