// Family 4, "0 1 E": a reply to the opponent's last move in one of two states, and the next state.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"
#include "model/text_number.h"

namespace duello {

inline constexpr int16_t kState01E = 4;

// The definition is nine characters long: the first move, four replies, then four next states,
// with both groups of four in the order 0C, 1C, 0D, 1D. Compile turns the digits into nextState;
// Provisional picks reply and next state with one row number and carries the state between moves
// in a cell. The boxes, Compile, Provisional and RandomDefinition all rely on this layout, so they
// must change together.
struct State01EFamily {
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstMoveTip, BoxKind::kMoves},
        {"Text3", "", "My move in state 0 after the opponent cooperated", BoxKind::kMoves},
        {"Text4", "", "My move in state 1 after the opponent cooperated", BoxKind::kMoves},
        {"Text5", "", "My move in state 0 after the opponent defected", BoxKind::kMoves},
        {"Text6", "", "My move in state 1 after the opponent defected", BoxKind::kMoves},
        {"Text7", "", "My next state, 0 or 1, in state 0 after the opponent cooperated", BoxKind::kMoves},
        {"Text8", "", "My next state, 0 or 1, in state 1 after the opponent cooperated", BoxKind::kMoves},
        {"Text9", "", "My next state, 0 or 1, in state 0 after the opponent defected", BoxKind::kMoves},
        {"Text10", "", "My next state, 0 or 1, in state 1 after the opponent defected", BoxKind::kMoves},
    };
    static constexpr TableColumnSpec kColumns[] = {
        {"State", 900}, {"Opponent", 1005}, {"Next state", 1080}, {"I play", 900}};
    // Boxes follow the column order, next state before move, although the definition stores the
    // moves first. The row order is that of the row number in Provisional.
    static constexpr TableRowSpec kRows[] = {{"0C", {"Text7", "Text3"}},
                                             {"1C", {"Text8", "Text4"}},
                                             {"0D", {"Text9", "Text5"}},
                                             {"1D", {"Text10", "Text6"}}};
    static constexpr TableSpec kTables[] = {{kColumns, kRows}};
    static constexpr TypingWatchSpec kTyping[] = {
        {"Text3", kOneCharacterPerMove, false},  {"Text4", kOneCharacterPerMove, false},
        {"Text5", kOneCharacterPerMove, false},  {"Text6", kOneCharacterPerMove, false},
        {"Text7", kOneCharacterPerState, false}, {"Text8", kOneCharacterPerState, false},
        {"Text9", kOneCharacterPerState, false}, {"Text10", kOneCharacterPerState, false}};
    static constexpr FamilyInfo kInfo{
        .code = kState01E,
        .name = "0 1 E",
        .caption = "strat 0 1 E",
        .prefix = "01E_",
        .form = "A1_E1",
        .menuItem = "adv1_etat1",
        .menuCaption = "strat 0 1 E",
        .menuPosition = 4,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a 0 1 E strategy", "Name of the strategy:", "C: cooperate     D: defect     R: random",
                  "This family can define 2592 different strategies."},
        .layout = {.kind = LayoutKind::kGrid, .grid = {false, kTables, {}, kTyping}},
    };

    /// The next state after each situation: the digits at positions 6..9.
    static void Compile(CompiledStrategy& s) {
        // Positions 1 to 5 hold letters, so i = 0 reads the digit for 0C and i = 3 the one for 1D.
        for (int i = 0; i < 4; ++i) s.nextState[i] = NumberOf(CharAt(s.definition, 6 + i));
    }

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double* cell, int n,
                                                   const rules::Recent& r, MoveFault& fault) {
        // The opponent has not moved yet, so the first letter is played as it stands. The state
        // cell must be set here because every later move reads it.
        if (n == 1) {
            cell[state_cell::kState] = 0;
            cell[2] = 0;
            return s.letterAt[1];
        }
        const double e = cell[state_cell::kState];
        const int b = rules::Code(r.opp1);
        // Compile does not check the digits, so a next state other than 0 or 1 is caught here, one
        // move after it was stored. A move with code 2 has no row either.
        if ((e != 0.0 && e != 1.0) || b == 2) [[unlikely]] {
            rules::Fail(fault, "erreur ici");
            return 0;
        }
        // With CCDDR0011, state 0 and a defection give row 0 + 2 * 1 = 2: the reply is
        // letterAt[4], D, and the next state is the digit at position 8, 1. The row is fixed
        // before the state cell is overwritten, because the reply belongs to the old state.
        const int row = (e == 1.0 ? 1 : 0) + 2 * b;
        cell[state_cell::kState] = s.nextState[row];
        return s.letterAt[2 + row];
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        // Every box is declared kMoves, so this five is what separates the move letters from the
        // four state digits.
        CheckGridBoxes(kInfo, {.moveLetters = 5}, boxes, name, r);
    }

    static std::vector<std::string> Split(std::string_view d) { return SplitGrid(d, 1, std::size(kBoxes)); }

    static constexpr const char* kRandomName = "AL_st_01E_";
    /// Five letters, then four state digits: "1" when a drawn letter is "C", otherwise "0".
    static std::string RandomDefinition(World& w) {
        std::string d = RandomLetters(w, 5);
        for (int i = 0; i < 4; ++i) d += RandomLetter(w) == 'C' ? '1' : '0';
        return d;
    }
};

}  // namespace duello
