#include "forms/confrontation.h"

#include <algorithm>
#include <cmath>

#include "model/strategy_table.h"
#include "model/text_number.h"

namespace duello {

void OpenConfrontation(World& w) {
    w.PlayerState.At(1, 1) = 0;
    w.PlayerState.At(2, 1) = 0;
    w.PlayerState.At(1, 2) = 0;
    w.PlayerState.At(2, 2) = 0;
}

std::optional<ConfrontationGo> PlayChosenConfrontation(World& w, Ui& ui, int left, int right,
                                                       const std::string& lengthText) {
    const int n = w.StrategyCount();
    if (left < 0 || left >= n || right < 0 || right >= n) {
        ui.Message(kSelectOnePerList);
        return std::nullopt;
    }
    const std::optional<int> length = ConfrontationLength(ui, lengthText);
    if (!length) return std::nullopt;
    // The lists hold the table's names in order; a name held twice designates its first entry.
    const auto entry = [&](int position) {
        return w.StrategyTable[static_cast<std::size_t>(
            FindByName(w.StrategyTable, w.StrategyTable[static_cast<std::size_t>(position)].Name))];
    };
    w.Confrontation.pair[0] = entry(left);
    w.Confrontation.pair[1] = entry(right);
    std::optional<ConfrontationResult> result = PlayConfrontation(w, ui, *length);
    if (!result) return std::nullopt;
    // A meeting that ended at random holds fewer moves than asked for: the view shows those played.
    const int played = static_cast<int>(result->moves1.size());
    return ConfrontationGo{played, std::move(*result)};
}

ConfrontationClick ConfrontationDoubleClick(World& w, ConfrontationClicks& c, int selected) {
    StrategyRecord* pair = w.Confrontation.pair;
    ConfrontationClick click;
    ++c.clicks;
    if (c.clicks > 2) {
        click.deselect = c.secondToLastPosition;
        if (selected == c.secondToLastPosition) selected = -1;
    }
    if (selected >= 0 && selected < w.StrategyCount() && selected != c.lastPosition &&
        selected != c.secondToLastPosition) {
        c.secondToLastPosition = c.lastPosition;
        c.lastPosition = selected;
        const std::string& name = w.StrategyTable[static_cast<std::size_t>(selected)].Name;
        const StrategyRecord& entry = w.StrategyTable[static_cast<std::size_t>(FindByName(w.StrategyTable, name))];
        if (c.alternation == 2) {
            pair[0] = entry;
            c.alternation = 1;
        } else {
            pair[1] = entry;
            c.alternation = 2;
        }
    }
    click.showNames = c.clicks > 1;
    return click;
}

std::string MoveHeading(int k) { return (k < 10 ? "  " : " ") + std::to_string(k); }

int MoveColumnWidth(int k) { return k < 100 ? 400 : k < 1000 ? 500 : 650; }

std::optional<int> ConfrontationLength(Ui& ui, const std::string& text) {
    const double value = NumberOf(text);
    if (!StartsWithNumber(text) || value != std::floor(value) || value < 1 || value > kMaxMeetingLength) {
        ui.Message("The meeting length must be a whole number from 1 to " + std::to_string(kMaxMeetingLength) + ".");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace duello
