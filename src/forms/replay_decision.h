// What the main window does when Run, Step or Clear is pressed and when the replay timer ticks:
// the decision is taken here, from World and whether the replay is animating, so that the window
// and the tests share it.
#pragma once

#include <string>

#include "model/world.h"

namespace duello {

/// The commands that drive the replay.
enum class ReplayCommand {
    kRun,    ///< the Run button
    kStep,   ///< the Step button
    kClear,  ///< the Clear button
    kTick,   ///< a tick of the replay animation
};

/// What the window does for a replay command, in this order: the action, then, when asked,
/// stop the animation.
struct ReplayDecision {
    enum class Action {
        kNothing,
        kMessage,  ///< show `message`
        kCompute,  ///< compute the selection once the command has returned, then rewind and animate
        kAnimate,  ///< start the animation at the speed bar's pace
        kStep,     ///< draw one more generation
        kRewind,   ///< put the replay back to generation 0 (ResetEvolutionDisplay)
        kAdvance,  ///< draw one more generation and keep animating, at the speed bar's current pace
    };
    Action action = Action::kNothing;
    std::string message;
    bool stopAnimation = false;

    bool operator==(const ReplayDecision&) const = default;
};

/// The decision for `command`; `animating` says whether the replay animation is running.
ReplayDecision DecideReplay(const World& w, ReplayCommand command, bool animating);

}  // namespace duello
