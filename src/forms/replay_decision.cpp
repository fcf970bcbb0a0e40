#include "forms/replay_decision.h"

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
            if (w.ResultsValid && r.CurrentGeneration <= w.GenerationLimit && animating && r.PopulationStable == 0)
                return {Action::kAdvance, {}, false};
            return {Action::kNothing, {}, true};
    }
    return {};
}

}  // namespace duello
