// Family 7, "1 2": a reply to own last move and the opponent's last two.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"

namespace duello {

// Looks up the reply to three earlier moves: own last, then the opponent's last but one and last.
// The definition holds ten letters, two opening moves followed by eight replies, read from
// letterAt where the common Compile put them. No state is kept between moves, as the history in
// Recent is enough. The three moves form a binary number, own move as the highest digit, and the
// boxes and table rows are listed in the order of that number.
inline constexpr int16_t kReactive12 = 7;

struct Reactive12Family {
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstTwoMovesTip, BoxKind::kMoves},
        {"Text3", "", "My move after I cooperated last, and the opponent cooperated two moves ago and cooperated last",
         BoxKind::kMoves},
        {"Text4", "", "My move after I cooperated last, and the opponent cooperated two moves ago and defected last",
         BoxKind::kMoves},
        {"Text5", "", "My move after I cooperated last, and the opponent defected two moves ago and cooperated last",
         BoxKind::kMoves},
        {"Text6", "", "My move after I cooperated last, and the opponent defected two moves ago and defected last",
         BoxKind::kMoves},
        {"Text7", "", "My move after I defected last, and the opponent cooperated two moves ago and cooperated last",
         BoxKind::kMoves},
        {"Text8", "", "My move after I defected last, and the opponent cooperated two moves ago and defected last",
         BoxKind::kMoves},
        {"Text9", "", "My move after I defected last, and the opponent defected two moves ago and cooperated last",
         BoxKind::kMoves},
        {"Text10", "", "My move after I defected last, and the opponent defected two moves ago and defected last",
         BoxKind::kMoves},
    };
    static constexpr TableColumnSpec kColumns[] = {
        {"Me - 1", 840}, {"Him - 2", 840}, {"Him - 1", 840}, {"I play", 840}};
    // The row labels read own last move, his last but one, his last. As Text1 holds two letters,
    // the number in a key is also the letter's position: Text3 is letter 3, Text10 letter 10.
    static constexpr TableRowSpec kRows[] = {{"CCC", {"Text3"}}, {"CCD", {"Text4"}}, {"CDC", {"Text5"}},
                                             {"CDD", {"Text6"}}, {"DCC", {"Text7"}}, {"DCD", {"Text8"}},
                                             {"DDC", {"Text9"}}, {"DDD", {"Text10"}}};
    static constexpr TableSpec kTables[] = {{kColumns, kRows}};
    // The 59 049 in the texts is 3^10: ten letters, each C, D or R.
    static constexpr FamilyInfo kInfo{
        .code = kReactive12,
        .name = "1 2",
        .caption = "strat 1 2",
        .prefix = "str12_",
        .form = "A2_M2",
        .menuItem = "A2_M2_menu",
        .menuCaption = "strat 1 2",
        .menuPosition = 6,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a 1 2 strategy", "Name of the strategy:", "C: cooperate     D: defect     R: random",
                  "This family can define 59 049 different strategies."},
        .layout = {.kind = LayoutKind::kGrid, .grid = {true, kTables, {}, {}}},
    };

    static void Compile(CompiledStrategy&) {}

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double*, int n,
                                                   const rules::Recent& r, MoveFault& fault) {
        // The opponent's last but one move exists only from move 3; before that Recent holds '\0'
        // for it, which is no move to look up.
        if (n <= 2) return s.letterAt[n];
        const int a = rules::Code(r.own1), b = rules::Code(r.opp2), c = rules::Code(r.opp1);
        // A single unreadable move among the three is enough to refuse: its code has bit 2 set and
        // would point to a wrong letter.
        if ((a | b | c) & 2) [[unlikely]] {
            rules::Fail(fault, "erreur");
            return 0;
        }
        // After own D, with the opponent playing C and then D, this is 3 + 4 + 0 + 1 = 8, the box
        // Text8 of row DCD. The result stays within 3..10.
        return s.letterAt[3 + 4 * a + 2 * b + c];
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        // The opening box takes two letters here, matching the 2 given to SplitGrid and the reply
        // table that starts at letter 3.
        CheckGridBoxes(kInfo, {.firstLength = 2}, boxes, name, r);
    }

    static std::vector<std::string> Split(std::string_view d) { return SplitGrid(d, 2, std::size(kBoxes)); }

    static constexpr const char* kRandomName = "AL_st_12_";
    // Two opening letters and eight replies.
    static std::string RandomDefinition(World& w) { return RandomLetters(w, 10); }
};

}  // namespace duello
