// Family 6, "1 1 B": a "1 1" reply chosen by whether the opponent has defected more than cooperated.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"

namespace duello {

// Must equal the family's place in Families; a static_assert there stops the build otherwise.
inline constexpr int16_t kBalance11B = 6;

// Nine letters define a strategy: the first move, four replies for an opponent with more
// defections than cooperations, and four for the rest. The boxes, the table rows and the index
// computed in Provisional all rely on that order.
struct Balance11BFamily {
    // Check joins the boxes in this order, so moving one changes which situation its letter
    // answers.
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstMoveTip, BoxKind::kMoves},
        {"Text3", "",
         "My move after the opponent cooperated and I cooperated, while the opponent has defected more often than "
         "cooperated",
         BoxKind::kMoves},
        {"Text4", "",
         "My move after the opponent cooperated and I defected, while the opponent has defected more often than "
         "cooperated",
         BoxKind::kMoves},
        {"Text5", "",
         "My move after the opponent defected and I cooperated, while the opponent has defected more often than "
         "cooperated",
         BoxKind::kMoves},
        {"Text6", "",
         "My move after the opponent defected and I defected, while the opponent has defected more often than "
         "cooperated",
         BoxKind::kMoves},
        {"Text7", "",
         "My move after the opponent cooperated and I cooperated, while the opponent has cooperated at least as "
         "often as defected",
         BoxKind::kMoves},
        {"Text8", "",
         "My move after the opponent cooperated and I defected, while the opponent has cooperated at least as often "
         "as defected",
         BoxKind::kMoves},
        {"Text9", "",
         "My move after the opponent defected and I cooperated, while the opponent has cooperated at least as often "
         "as defected",
         BoxKind::kMoves},
        {"Text10", "",
         "My move after the opponent defected and I defected, while the opponent has cooperated at least as often "
         "as defected",
         BoxKind::kMoves},
    };
    static constexpr TableColumnSpec kColumns[] = {{"Him", 900}, {"Me", 900}, {"I play", 900}};
    // The first letter is the opponent's last move, the second one's own.
    static constexpr TableRowSpec kRows[] = {{"CC", {"Text3"}}, {"CD", {"Text4"}}, {"DC", {"Text5"}},
                                             {"DD", {"Text6"}}, {"CC", {"Text7"}}, {"CD", {"Text8"}},
                                             {"DC", {"Text9"}}, {"DD", {"Text10"}}};
    // The separator after row 4 parts the two groups of replies.
    static constexpr TableSpec kTables[] = {{kColumns, kRows, 4}};
    static constexpr GroupLabelSpec kGroups[] = {
        {"He have defect more than cooperate in the past", "group_1"},
        {"He have cooperate more or equal then defect in the past", "group_2"}};
    static constexpr FamilyInfo kInfo{
        .code = kBalance11B,
        .name = "1 1 B",
        .caption = "strat 1 1 B",
        .prefix = "str11B_",
        .form = "A1_M1_B",
        .menuItem = "A1_M1_B_menu",
        .menuCaption = "strat 1 1 B",
        .menuPosition = 5,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a 1 1 B strategy", "Name of the strategy:", "C:cooperate    D:defect     R:random",
                  "This family can define 19683 different strategies."},
        .layout = {.kind = LayoutKind::kGrid, .grid = {false, kTables, kGroups, {}}},
    };

    // Provisional reads the letters directly, so there is nothing to prepare, but StrategyFamily
    // requires the function.
    static void Compile(CompiledStrategy&) {}

    // Keeps running counts in cell, so it has to be called once per move, in order, starting with
    // n = 1, which clears them. An R is returned as it stands.
    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double* cell, int n,
                                                   const rules::Recent& r, MoveFault& fault) {
        if (n == 1) {
            cell[3] = 0;
            cell[state_cell::kHisDefections] = 0;
            cell[state_cell::kHisCooperations] = 0;
            return s.letterAt[1];
        }
        // Counted before the choice below, so the opponent's latest move already weighs in it.
        if (r.opp1 == 'C') cell[state_cell::kHisCooperations] += 1;
        else cell[state_cell::kHisDefections] += 1;
        const int a = rules::Code(r.opp1), b = rules::Code(r.own1);
        // Other codes would pick a wrong row or run past the group of four.
        if ((a | b) & 2) [[unlikely]] {
            rules::FailPair(fault, r.opp1, r.own1);
            return 0;
        }
        // A tie takes the second group, at 6. After opponent moves C, D, D the counts are 1 and 2,
        // so the base is 2; with own last move C the index is 2 + 2 * 1 + 0 = 4, the letter of
        // Text5.
        return s.letterAt[(cell[state_cell::kHisCooperations] < cell[state_cell::kHisDefections] ? 2 : 6) + 2 * a + b];
    }

    // The default GridCheck asks for one character in each box and only C, D or R in the
    // definition.
    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        CheckGridBoxes(kInfo, {}, boxes, name, r);
    }

    // A definition shorter than nine letters leaves the last boxes empty.
    static std::vector<std::string> Split(std::string_view d) { return SplitGrid(d, 1, std::size(kBoxes)); }

    // Being non-null, this puts the family among those the random generator draws.
    static constexpr const char* kRandomName = "AL_st_11B_";
    // The count has to match the nine boxes.
    static std::string RandomDefinition(World& w) { return RandomLetters(w, 9); }
};

}  // namespace duello
