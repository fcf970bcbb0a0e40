#include "forms/replay_decision.h"

#include <algorithm>

namespace duello {

ReplayDecision DecideReplay(const World& w, ReplayCommand command, bool animating) {
    using Action = ReplayDecision::Action;
    const ReplayCursor& r = w.Replay;
    const bool replayDone = r.CurrentGeneration >= w.Run.trajectory.GenerationCount() && w.ResultsValid;
    switch (command) {
        case ReplayCommand::kRun:
            if (w.SelectionCount() < 2) return {Action::kMessage, "Please select more than two strategies", false};
            if (replayDone) return {Action::kMessage, "Result already on screen", false};
            if (!w.ResultsValid) return {Action::kCompute, {}, false};
            return {Action::kAnimate, {}, false};
        case ReplayCommand::kStep:
            // Step always leaves the animation stopped, after what it did.
            if (w.SelectionCount() < 2) return {Action::kMessage, "Please select more than two strategies", true};
            if (replayDone) return {Action::kMessage, "Result already on screen", true};
            if (!animating && w.ResultsValid) return {Action::kStep, {}, true};
            if (!w.ResultsValid) return {Action::kCompute, {}, true};
            return {Action::kNothing, {}, true};
        case ReplayCommand::kClear: return {Action::kRewind, {}, false};
        case ReplayCommand::kTick:
            // A Moran run may hold more rows than the ecological evolution's limit.
            if (w.ResultsValid &&
                r.CurrentGeneration <= std::max<int>(w.GenerationLimit, w.Run.trajectory.GenerationCount() - 1) &&
                animating && r.PopulationStable == 0)
                return {Action::kAdvance, {}, false};
            return {Action::kNothing, {}, true};
    }
    return {};
}

}  // namespace duello
