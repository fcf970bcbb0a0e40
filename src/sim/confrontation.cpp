#include "sim/confrontation.h"

#include <algorithm>
#include <cmath>

#include "model/move_rules.h"
#include "model/text_number.h"
#include "sim/meeting.h"

namespace duello {

std::optional<int> ConfrontationLength(Ui& ui, const std::string& text) {
    const double value = NumberOf(text);
    if (!StartsWithNumber(text) || value != std::floor(value) || value < 1 || value > kMaxMeetingLength) {
        ui.Message("The meeting length must be a whole number from 1 to " + std::to_string(kMaxMeetingLength) + ".");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<ConfrontationResult> PlayConfrontation(World& w, Ui& ui, int length) {
    if (length < 1 || length > kMaxMeetingLength) return std::nullopt;
    const StrategyRecord& first = w.Confrontation.pair[0];
    const StrategyRecord& second = w.Confrontation.pair[1];
    for (int k = 1; k <= std::min<int>(w.MeetingLength, kMaxMeetingLength); ++k) {
        w.History.At(k, 1) = 'X';
        w.History.At(k, 2) = 'X';
    }
    if (!KnownFamily(first.Family)) ui.Message(UnknownFamilyMessage(first.Family));
    if (!KnownFamily(second.Family)) ui.Message(UnknownFamilyMessage(second.Family));
    MoveFault fault;
    if (!PlayCompiled(w, Compile(first), Compile(second), length, fault, false)) {
        ui.Message(fault.message);
        return std::nullopt;
    }
    ConfrontationResult result;
    for (int k = 1; k <= length; ++k) {
        const char m1 = w.History.At(k, 1), m2 = w.History.At(k, 2);
        result.total1 += Payoff(w.Payoff, m1, m2);
        result.total2 += Payoff(w.Payoff, m2, m1);
        result.moves1 += m1;
        result.moves2 += m2;
    }
    return result;
}

}  // namespace duello
