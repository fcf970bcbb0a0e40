#include "forms/continuation_setting.h"

#include <optional>

#include "forms/noise_setting.h"
#include "sim/meeting.h"

namespace duello {

std::string EndingPercentText(const World& w) { return NoisePercentText(1 - w.Continuation); }

std::string ContinuationTitleSuffix(const World& w) {
    return EndingOn(w) ? " \x97 meetings end with probability " + EndingPercentText(w) + " %" : std::string();
}

bool StoreContinuation(World& w, Ui& ui, const std::string& percentText) {
    // Read as the noise's percentage; 100 % would end every meeting before its first move.
    const std::optional<double> ending = ParseNoisePercent(percentText);
    if (!ending || !(*ending < 1)) {
        ui.Message(kContinuationRefusal);
        return false;
    }
    w.Continuation = 1 - *ending;
    w.ResultsValid = false;
    return true;
}

}  // namespace duello
