// A run: the round-robin tournament of the selection, then the ecological evolution of its populations.
#pragma once

#include <string>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

/// Why a selection cannot be run before any meeting is played; empty when it can.
/// Covers what the result tables cannot hold (16-bit scores and populations) and an evolution
/// whose cooperation rate would divide by zero.
std::string RunRefusal(const World& w);

/// Why RunSimulation would refuse to start: fewer than two strategies selected, results already
/// there, or RunRefusal; empty when it can start.
std::string StartRefusal(const World& w);

/// What a run gave: its results, or why it was refused.
struct RunOutcome {
    /// The results (w.Run) when the run succeeded, null when it was refused.
    const RunResults* results = nullptr;
    /// Why the run was refused, as shown through Ui; empty on success.
    std::string refusal;
    explicit operator bool() const { return results != nullptr; }
};

/// Plays the tournament and computes every generation of the evolution. On success the result
/// tables are filled and ResultsValid is set; otherwise the refusal is shown through Ui and
/// ResultsValid stays clear. Draws nothing: the window draws from the results afterwards.
RunOutcome RunSimulation(World& w, Ui& ui);

/// The ranking by tournament total (highest first; among equals the later strategy first), one
/// line per strategy ending with CR. Marks RunStats.Ranked as it goes.
std::string RankingText(World& w);

/// Ranks the participants: marks RunStats.Ranked and returns the order as 0-based selection
/// indexes (the order of RankingText).
std::vector<int> MarkRankingOrder(World& w);

/// Text of the cell (row, col) of the generations grid: row 0 holds the names, column 0 of row g
/// "  g", cell (g, i) the population of strategy i after generation g, g = 1 .. GenerationCount - 1.
std::string GenerationsGridCell(const World& w, int row, int col);

/// The generation the main window shows beside the charts: the populations of the generation
/// before CurrentGeneration, one per participant (the population column of the meeting grid),
/// and its number (the generation box).
struct GenerationOnDisplay {
    std::vector<std::string> populations;
    std::string number;
};
/// What the main window shows for the generation before CurrentGeneration; changes nothing.
GenerationOnDisplay DisplayedGeneration(const World& w);

}  // namespace duello
