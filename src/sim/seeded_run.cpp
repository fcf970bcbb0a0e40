#include "sim/seeded_run.h"

#include "sim/random_meeting.h"
#include "sim/run_simulation.h"

namespace duello {

void ApplyRunStart(World& w, const RunStart& start) {
    w.Rng.Seed32(start.seed);
    w.Rng.Skip(start.skip);
    w.Noise = start.noise;
}

RunStart CurrentRunStart(const World& w) { return {w.Rng.SeedValue(), w.Rng.Draws(), w.Noise}; }

bool RunFromStart(World& w, Ui& ui, const RunStart& start) {
    ApplyRunStart(w, start);
    w.ResultsValid = false;
    return RunSimulation(w, ui);
}

bool RandomMeetingFromStart(World& w, Ui& ui, const RunStart& start) {
    ApplyRunStart(w, start);
    return ComposeRandomMeeting(w, ui) && RunSimulation(w, ui);
}

}  // namespace duello
