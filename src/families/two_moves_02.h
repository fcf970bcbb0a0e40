// Family 3, "0 2": a reply to the opponent's last two moves.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"

namespace duello {

inline constexpr int16_t kTwoMoves02 = 3;

// The definition is six letters: the first two moves, then the replies to CC, CD, DC and DD, the
// older move written first. Provisional is a plain lookup in these letters and keeps nothing
// between moves, so its cell parameter is unnamed.
struct TwoMoves02Family {
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstTwoMovesTip, BoxKind::kMoves},
        {"Text3", "", "My move after the opponent cooperated two moves ago and cooperated last", BoxKind::kMoves},
        {"Text4", "", "My move after the opponent cooperated two moves ago and defected last", BoxKind::kMoves},
        {"Text5", "", "My move after the opponent defected two moves ago and cooperated last", BoxKind::kMoves},
        {"Text6", "", "My move after the opponent defected two moves ago and defected last", BoxKind::kMoves},
    };
    static constexpr TableColumnSpec kColumns[] = {{"Him - 2", 900}, {"Him - 1", 900}, {"I play", 900}};
    static constexpr TableRowSpec kRows[] = {
        {"CC", {"Text3"}}, {"CD", {"Text4"}}, {"DC", {"Text5"}}, {"DD", {"Text6"}}};
    static constexpr TableSpec kTables[] = {{kColumns, kRows}};
    // The 729 in the texts is 3 to the power 6: six letters, each C, D or R.
    static constexpr FamilyInfo kInfo{
        .code = kTwoMoves02,
        .name = "0 2",
        .caption = "strat 0 2",
        .prefix = "str02_",
        .form = "deux_coups_adversaire",
        .menuItem = "deux_coups_adversaires",
        .menuCaption = "strat 0 2",
        .menuPosition = 3,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a 0 2 strategy", "Name of the strategy:", "C:cooperate    D:defect     R:au hazard",
                  "This family can define 729 different strategies."},
        .layout = {.kind = LayoutKind::kGrid, .grid = {true, kTables, {}, {}}},
    };

    // Nothing to prepare, since Provisional reads only letterAt.
    static void Compile(CompiledStrategy&) {}

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double*, int n,
                                                   const rules::Recent& r, MoveFault& fault) {
        // Two earlier moves of the opponent exist only from move 3 on, so moves 1 and 2 use their
        // own letters.
        if (n <= 2) return s.letterAt[n];
        const int a = rules::Code(r.opp2), b = rules::Code(r.opp1);
        // Codes 0 and 1 leave bit 1 clear, so a single test finds a code 2 in either move before
        // it can index a wrong letter.
        if ((a | b) & 2) [[unlikely]] {
            rules::Fail(fault, "erreur 3");
            return 0;
        }
        // The older move weighs 2. Defected then cooperated gives 3 + 2 * 1 + 0 = 5, the letter of
        // Text5; the four cases cover positions 3 to 6.
        return s.letterAt[3 + 2 * a + b];
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        CheckGridBoxes(kInfo, {.firstLength = 2}, boxes, name, r);
    }

    // The first box takes two characters and the other four take one each, six in all.
    static std::vector<std::string> Split(std::string_view d) { return SplitGrid(d, 2, std::size(kBoxes)); }

    static constexpr const char* kRandomName = "AL_st_02_";
    static std::string RandomDefinition(World& w) { return RandomLetters(w, 6); }
};

}  // namespace duello
