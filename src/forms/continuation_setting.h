// The continuation as the GUI shows and takes it: the probability that a meeting ends after each
// move, 1 - Continuation, as a percentage below 100 with at most two decimals.
#pragma once

#include <string>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kContinuationRefusal =
    "The chance that a meeting ends must be a percentage from 0 to 99.99, with at most two decimals (1 or 0.5 for "
    "example).";

/// The chance that a meeting ends after each move, in percent: 1 - Continuation as NoisePercentText
/// gives it ("1" for a continuation of 0.99, "0" for 1).
std::string EndingPercentText(const World& w);

/// What the main window's title gains while Continuation < 1: " \x97 meetings end with probability 1 %"
/// (an em dash in Windows-1252); empty while every meeting lasts its length.
std::string ContinuationTitleSuffix(const World& w);

/// OK of the continuation dialog: Continuation becomes 1 - the percentage / 100 and ResultsValid is
/// cleared. Refused after a message (nothing stored) when the text is not a number from 0 to 99.99
/// with at most two decimals; blanks around it are allowed.
bool StoreContinuation(World& w, Ui& ui, const std::string& percentText);

}  // namespace duello
