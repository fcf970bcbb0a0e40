/*
 * Sets a world's generator and noise to a stated start and plays from there; reading the start
 * back gives the same three values, so a run can be repeated.
 */
#include "sim/seeded_run.h"

#include "sim/random_meeting.h"

namespace duello {

void ApplyRunStart(World& w, const RunStart& start) {
    w.Rng.Seed32(start.seed);
    w.Rng.Skip(start.skip);
    w.Noise = start.noise;
}

RunStart CurrentRunStart(const World& w) { return {w.Rng.SeedValue(), w.Rng.Draws(), w.Noise}; }

RunOutcome RunFromStart(World& w, Ui& ui, const RunStart& start) {
    ApplyRunStart(w, start);
    w.ResultsValid = false;
    return RunSimulation(w, ui);
}

RunOutcome RandomMeetingFromStart(World& w, Ui& ui, const RunStart& start) {
    ApplyRunStart(w, start);
    if (!ComposeRandomMeeting(w, ui)) return {};
    return RunSimulation(w, ui);
}

}  // namespace duello
