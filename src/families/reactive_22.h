// Family 8, "2 2": a reply to the last two moves of both players.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"

namespace duello {

// Looks up the reply to the last two moves of both players in a definition of eighteen letters:
// two opening moves, then sixteen replies. The common Compile has already copied those letters to
// letterAt, so this family's Compile has nothing to do and no state passes from one move to the
// next. Provisional reads the four moves as a four-digit binary number, the opponent's two first,
// then the player's own two, older before newer. The boxes, both tables and the formula share that
// order and must change together.
inline constexpr int16_t kReactive22 = 8;

struct Reactive22Family {
    // The opponent's moves come first here, whereas the "1 1" and "1 2" families start with the
    // player's own: replies cannot be copied across by position. The number in a key is the
    // letter's position, from Text3 at 3 to Text18 at 18, and Text1 fills positions 1 and 2.
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstTwoMovesTip, BoxKind::kMoves},
        {"Text3", "",
         "My move after the opponent cooperated two moves ago and cooperated last, and I cooperated two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text4", "",
         "My move after the opponent cooperated two moves ago and cooperated last, and I cooperated two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text5", "",
         "My move after the opponent cooperated two moves ago and cooperated last, and I defected two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text6", "",
         "My move after the opponent cooperated two moves ago and cooperated last, and I defected two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text7", "",
         "My move after the opponent cooperated two moves ago and defected last, and I cooperated two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text8", "",
         "My move after the opponent cooperated two moves ago and defected last, and I cooperated two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text9", "",
         "My move after the opponent cooperated two moves ago and defected last, and I defected two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text10", "",
         "My move after the opponent cooperated two moves ago and defected last, and I defected two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text11", "",
         "My move after the opponent defected two moves ago and cooperated last, and I cooperated two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text12", "",
         "My move after the opponent defected two moves ago and cooperated last, and I cooperated two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text13", "",
         "My move after the opponent defected two moves ago and cooperated last, and I defected two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text14", "",
         "My move after the opponent defected two moves ago and cooperated last, and I defected two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text15", "",
         "My move after the opponent defected two moves ago and defected last, and I cooperated two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text16", "",
         "My move after the opponent defected two moves ago and defected last, and I cooperated two moves ago and "
         "defected last",
         BoxKind::kMoves},
        {"Text17", "",
         "My move after the opponent defected two moves ago and defected last, and I defected two moves ago and "
         "cooperated last",
         BoxKind::kMoves},
        {"Text18", "",
         "My move after the opponent defected two moves ago and defected last, and I defected two moves ago and "
         "defected last",
         BoxKind::kMoves},
    };
    // The column order is the digit order of the formula in Provisional, highest digit first.
    static constexpr TableColumnSpec kColumns[] = {
        {"Him - 2", 750}, {"Him - 1", 750}, {"Me - 2", 750}, {"Me - 1", 750}, {"I play", 750}};
    // Cooperation is written C, defection T; the last move is the lowest binary digit.
    static constexpr TableRowSpec kLeftRows[] = {{"CCCC", {"Text3"}}, {"CCCT", {"Text4"}}, {"CCTC", {"Text5"}},
                                                 {"CCTT", {"Text6"}}, {"CTCC", {"Text7"}}, {"CTCT", {"Text8"}},
                                                 {"CTTC", {"Text9"}}, {"CTTT", {"Text10"}}};
    // The rows where the opponent defected two moves ago, positions 11 to 18; the left table has
    // positions 3 to 10. The T belongs to the row labels, while the letter typed in a box for a
    // defection is D.
    static constexpr TableRowSpec kRightRows[] = {{"TCCC", {"Text11"}}, {"TCCT", {"Text12"}}, {"TCTC", {"Text13"}},
                                                  {"TCTT", {"Text14"}}, {"TTCC", {"Text15"}}, {"TTCT", {"Text16"}},
                                                  {"TTTC", {"Text17"}}, {"TTTT", {"Text18"}}};
    static constexpr TableSpec kTables[] = {{kColumns, kLeftRows}, {kColumns, kRightRows}};
    // The comment box is Text19 because Text11, which serves for it in the other families here, is
    // the box of a reply in this one. The number of strategies in the texts is 3^18: eighteen
    // letters with three choices each.
    static constexpr FamilyInfo kInfo{
        .code = kReactive22,
        .name = "2 2",
        .caption = "strat 2 2",
        .prefix = "str22_",
        .form = "strat2_2",
        .menuItem = "strat22",
        .menuCaption = "strat 2 2",
        .menuPosition = 7,
        .commentBox = "Text19",
        .boxes = kBoxes,
        .texts = {"Definition of a 2 2 strategy", "Name of the strategy:", "C: cooperate     D: defect     R: random",
                  "This family can define 387 420 489 different strategies."},
        .layout = {.kind = LayoutKind::kGrid, .grid = {true, kTables, {}, {}}},
    };

    // Nothing to prepare: the reply letters are read from letterAt as they stand, an R included.
    static void Compile(CompiledStrategy&) {}

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double*, int n,
                                                   const rules::Recent& r, MoveFault& fault) {
        // Moves 1 and 2 come straight from the opening box. From move 3 on, both players have the
        // two earlier moves that the lookup needs.
        if (n <= 2) return s.letterAt[n];
        const int a = rules::Code(r.opp2), b = rules::Code(r.opp1), c = rules::Code(r.own2), d = rules::Code(r.own1);
        // The codes are 0 for C and 1 for D, so bit 2 in the combined value means that at least
        // one of the four moves is neither. The fault is filled and 0 returned before a position
        // is formed.
        if ((a | b | c | d) & 2) [[unlikely]] {
            rules::Fail(fault, "erreur");
            return 0;
        }
        return s.letterAt[3 + 8 * a + 4 * b + 2 * c + d];
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        CheckGridBoxes(kInfo, {.firstLength = 2, .twoSteps = true}, boxes, name, r);
    }

    // The 2 is the length of the opening box and must agree with firstLength in Check, or the
    // replies would land in the wrong boxes.
    static std::vector<std::string> Split(std::string_view d) { return SplitGrid(d, 2, std::size(kBoxes)); }

    static constexpr const char* kRandomName = "AL_st_22_";
    // Two opening letters and sixteen replies.
    static std::string RandomDefinition(World& w) { return RandomLetters(w, 18); }
};

}  // namespace duello
