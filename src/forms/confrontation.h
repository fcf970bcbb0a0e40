// What the confrontation view does with its clicks, its grid and its "Go": the pair chosen from the
// lists, the length typed, the move columns. The meeting itself is played by sim/confrontation.h.
#pragma once

#include <optional>
#include <string>

#include "model/world.h"
#include "port/ui.h"
#include "sim/confrontation.h"

namespace duello {

inline constexpr const char* kSelectOnePerList = "Please select one strategie in each box selection";

/// Opening the view: the memory of the stateful families of both players is cleared.
void OpenConfrontation(World& w);

/// What a double-click in the left list asks of the view.
struct ConfrontationClick {
    int deselect = -1;       ///< list position to deselect, -1 for none
    bool showNames = false;  ///< rewrite the two names in column 0 of the grid
};

/// What the view remembers of the double-clicks in its left list.
struct ConfrontationClicks {
    int clicks = 0;                ///< double-clicks so far
    int lastPosition = 0;          ///< 0-based list position chosen last (the first item at start)
    int secondToLastPosition = 0;  ///< the one chosen before it
    int alternation = 0;           ///< 2: the next choice fills pair entry 1; otherwise entry 2
};

/// A double-click in the left list with list position selected (-1 for none): updates the memory of
/// the two positions chosen last, the alternation between the pair entries and the click counter,
/// and fills a pair entry. A position among the two remembered ones is ignored.
ConfrontationClick ConfrontationDoubleClick(World& w, ConfrontationClicks& memory, int selected);

/// Heading of move k in the grid: two blanks then k below 10, otherwise one blank.
std::string MoveHeading(int k);

/// Width in twips of the grid column of move k.
int MoveColumnWidth(int k);

/// The length typed for a confrontation, or nothing (after a message) when it is not a whole
/// number from 1 to 1000.
std::optional<int> ConfrontationLength(Ui& ui, const std::string& text);

/// A meeting played by "Go": its length and its moves and totals.
struct ConfrontationGo {
    int length = 0;
    ConfrontationResult result;
};

/// "Go": pair entry 1 takes the first table entry named as position left of the left list, entry 2
/// the one named as position right of the right list (0-based; -1 when nothing is selected there),
/// and the typed length is played. Nothing (after a message, the pair as it was) when a list has
/// no selection or the length is not a whole number from 1 to 1000; nothing either when a move
/// history error stopped the meeting.
std::optional<ConfrontationGo> PlayChosenConfrontation(World& w, Ui& ui, int left, int right,
                                                       const std::string& lengthText);

}  // namespace duello
