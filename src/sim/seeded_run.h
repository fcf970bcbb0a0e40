// One run from a stated start of its random numbers (seed, draws skipped, noise), so that any run
// can be repeated exactly: the CLI, the GUI's run details and the sweeps all start runs this way.
#pragma once

#include <cstdint>

#include "model/run_start.h"
#include "model/world.h"
#include "port/ui.h"
#include "sim/run_simulation.h"

namespace duello {

/// Seeds Rng with start.seed, discards start.skip draws and sets Noise.
void ApplyRunStart(World& w, const RunStart& start);

/// The start that repeats the next run of w from here: Rng's seed, the draws taken since, Noise.
RunStart CurrentRunStart(const World& w);

/// One run of the current selection from start: ApplyRunStart, ResultsValid cleared, then
/// RunSimulation (its refusals and messages).
RunOutcome RunFromStart(World& w, Ui& ui, const RunStart& start);

/// A random meeting from start: ApplyRunStart, then ComposeRandomMeeting and RunSimulation, as the
/// "Random meeting" command does. Empty results (no refusal text) when the composition was
/// refused after its message.
RunOutcome RandomMeetingFromStart(World& w, Ui& ui, const RunStart& start);

}  // namespace duello
