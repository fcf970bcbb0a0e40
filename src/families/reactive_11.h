// Family 2, "1 1": a reply to each pair of last moves, own and the opponent's.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"

namespace duello {

// Looks up the reply to the last move of both players in a five-letter definition: the first move,
// then the replies to CC, CD, DC and DD, own move first. The letters are already laid out in
// letterAt by the common Compile, so the family keeps no state and its own Compile is empty.
// Provisional builds the position from the two moves as binary digits, which ties the order of
// kBoxes, the table rows and the formula together: change one and the others must follow.
inline constexpr int16_t kReactive11 = 2;

struct Reactive11Family {
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstMoveTip, BoxKind::kMoves},
        {"Text3", "", "My move after I cooperated and the opponent cooperated", BoxKind::kMoves},
        {"Text4", "", "My move after I cooperated and the opponent defected", BoxKind::kMoves},
        {"Text5", "", "My move after I defected and the opponent cooperated", BoxKind::kMoves},
        {"Text6", "", "My move after I defected and the opponent defected", BoxKind::kMoves},
    };
    static constexpr TableColumnSpec kColumns[] = {{"Me", 900}, {"Him", 900}, {"I play", 900}};
    // The keys run one ahead of the positions: Text3 is letter 2 of the definition, as Text1 holds
    // a single letter and there is no Text2.
    static constexpr TableRowSpec kRows[] = {
        {"CC", {"Text3"}}, {"CD", {"Text4"}}, {"DC", {"Text5"}}, {"DD", {"Text6"}}};
    static constexpr TableSpec kTables[] = {{kColumns, kRows}};
    static constexpr TypingWatchSpec kTyping[] = {{"Text1", kOneCharacterPerMove, true},
                                                  {"Text3", kOneCharacterPerMove, true},
                                                  {"Text4", kOneCharacterPerMove, true},
                                                  {"Text5", kOneCharacterPerMove, true},
                                                  {"Text6", kOneCharacterPerMove, true}};
    // The 243 in the texts is 3^5: five boxes with C, D or R in each.
    static constexpr FamilyInfo kInfo{
        .code = kReactive11,
        .name = "1 1",
        .caption = "strat 1 1",
        .prefix = "str11_",
        .form = "reactive",
        .menuItem = "stat_rea",
        .menuCaption = "strat 1 1",
        .menuPosition = 2,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a 1 1 strategy", "Name of the strategie:", "C:cooperate     D:defect     R:random",
                  "This family can define 243 different strategies."},
        .layout = {.kind = LayoutKind::kGrid, .grid = {false, kTables, {}, kTyping}},
    };

    static void Compile(CompiledStrategy&) {}

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double*, int n,
                                                   const rules::Recent& r, MoveFault& fault) {
        // There is no last move yet, so this must come before the codes are taken.
        if (n == 1) return s.letterAt[1];
        const int a = rules::Code(r.own1), b = rules::Code(r.opp1);
        // C counts as 0 and D as 1; bit 2 marks a move that is neither, and one test covers both
        // players.
        if ((a | b) & 2) [[unlikely]] {
            rules::FailPair(fault, r.opp1, r.own1);
            return 0;
        }
        // After own D and the opponent's C, a = 1 and b = 0 give position 4, the box Text5.
        return s.letterAt[2 + 2 * a + b];
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        CheckGridBoxes(kInfo, {}, boxes, name, r);
    }

    static std::vector<std::string> Split(std::string_view d) { return SplitGrid(d, 1, std::size(kBoxes)); }

    static constexpr const char* kRandomName = "AL_st_11_";
    // Five letters, one per box, in the same order as Check and Split use.
    static std::string RandomDefinition(World& w) { return RandomLetters(w, 5); }
};

}  // namespace duello
