#include "model/start_up.h"

namespace duello {

void StartUpDefaults(World& w) {
    w.ResultsValid = false;
    w.StrategyTable.clear();
    w.Selection.clear();
    w.GenerationLimit = kGenerationLimit;
    w.MeetingLength = 100;
    w.RandomOrigin = 1;
    w.Rng.SeedFromClock();
    w.Payoff = PayoffMatrix{3, 0, 5, 1};
    w.CurveColours = kStartCurveColours;
    w.RandomMeeting = RandomMeetingSettings{};
}

}  // namespace duello
