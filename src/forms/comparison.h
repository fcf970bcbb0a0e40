// Runs side by side: keeping the last run for comparison (Trace -> "keep for comparison"), clearing it,
// and the one-line caption of a run's settings that the charts print under a kept run's curves.
#pragma once

#include <string>

#include "model/run_def.h"
#include "model/world.h"

namespace duello {

/// A run's settings in one line: "payoffs 3, 0, 5, 1; length 100; noise 5 %; seed 12345; skip 0;
/// ecological", the dynamic's settings after its name (DynamicsCaption: "Moran: intensity 0.5,
/// mutation 0.01, at most 1000 generations"), then
/// "; meetings end with probability 2 %" when the meetings end at random. Windows-1252.
std::string RunCaption(const RunDef& def);


/// What the Trace menu's "keep for comparison" says when there is no run to keep.
inline constexpr const char* kNothingToKeep = "No run to keep: run a selection first.";

/// Keeps the last run (World::Run, its curve colours and its caption) in World::Comparison, in place of
/// a run kept before. False, and nothing changes, while there are no valid results of a run.
bool KeepComparison(World& w);

/// Drops the kept run; nothing is drawn beside the next runs.
void ClearComparison(World& w);

/// The generations window's extra column while a run is kept: row 0 "Kept run, final", then row r
/// (1 .. the kept run's participants) "name: its population in the kept run's last row"; empty
/// beyond, and empty everywhere while nothing is kept.
std::string KeptFinalCell(const World& w, int row);

}  // namespace duello
