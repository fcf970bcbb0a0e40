// Family 9, n TIT FOR p TAT k: n defections of the opponent in a row answered by p defections, then k
// cooperations.
#pragma once

#include "families/family_parts.h"
#include "model/move_rules.h"
#include "model/text_number.h"

namespace duello {

inline constexpr int16_t kTitForTat = 9;

// A cycle of three phases kept in cells: calm until the opponent's run of defections reaches n,
// punishing for p moves, calming for k moves, then calm again. Compile reads the three numbers
// once, and Provisional advances the cells by one step per move, so it has to be called once for
// each move, in order.
struct TitForTatFamily {
    // In definition order: first move, threshold, punishment length, calm length.
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstMoveTip, BoxKind::kMoves},
        {"Text3", "", "The threshold n: after this many defections of the opponent in a row I punish",
         BoxKind::kNumber},
        {"Text4", "", "The punishment p: how many times I defect", BoxKind::kNumber},
        {"Text5", "", "The calm k: how many times I cooperate after the punishment", BoxKind::kNumber},
    };
    static constexpr SentencePiece kLine1[] = {{"I play first:"}, {nullptr, "Text1", 405}};
    static constexpr SentencePiece kLine2[] = {{"If he have defect more or "},
                                               {nullptr, "Text3", kNumberBoxWidth},
                                               {"times, I defect "},
                                               {nullptr, "Text4", kNumberBoxWidth},
                                               {"times."}};
    static constexpr SentencePiece kLine3[] = {
        {"at the end of this punition, I cooperate"}, {nullptr, "Text5", kNumberBoxWidth}, {"times."}};
    static constexpr SentenceLine kLines[] = {{0, kLine1}, {0, kLine2}, {kSentenceIndent, kLine3}};
    static constexpr FamilyInfo kInfo{
        .code = kTitForTat,
        .name = "n TIT FOR p TAT k",
        .caption = "strat n TIT FOR p TAT k",
        .prefix = "nTFpTk_",
        .form = "nTFpTk",
        .menuItem = "nom_nTFpTk",
        .menuCaption = "strat n TIT FOR p TAT k",
        .menuPosition = 8,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a n TIT FOR p TAT k strategy",
                  "Name of the strategy:", "C: cooperate     D: defect     R: random"},
        .layout = {.kind = LayoutKind::kSentence, .sentence = {kLines}},
    };

    /// The calm length is rounded half to even; the threshold and the punishment are used as read.
    static void Compile(CompiledStrategy& s) {
        // The fields are the three numbers only; the first move comes from letterAt[1].
        const auto fields = SplitNumberFields(s.definition);
        s.titForTat.threshold = NumberOf(fields[0]);
        s.titForTat.punishment = NumberOf(fields[1]);
        // For example, 2.5 becomes 2 and 3.5 becomes 4. A whole k lets the countdown in
        // Provisional land on 0 exactly.
        s.titForTat.calm = RoundHalfEven(NumberOf(fields[2]));
    }

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double* cell, int n,
                                                   const rules::Recent& r, MoveFault&) {
        using namespace state_cell;
        if (n == 1) {
            cell[kDefections] = 0;
            cell[kPhase] = phase::kCalm;
            cell[kMovesLeft] = 0;
            return s.letterAt[1];
        }
        // The run is counted in every phase and a punishment does not reset it. With n = 2, an
        // opponent who never stops defecting is punished again on the first move after the calming
        // phase.
        if (r.opp1 == 'D') cell[kDefections] += 1;
        else cell[kDefections] = 0;
        if (cell[kPhase] == phase::kCalm && cell[kDefections] < s.titForTat.threshold) return 'C';
        if (cell[kPhase] == phase::kCalm && cell[kDefections] >= s.titForTat.threshold) {
            cell[kPhase] = phase::kPunishing;
            // This move is already the first of the p defections, hence the minus one. With p = 1
            // none is left, so the phase goes straight to calming.
            cell[kMovesLeft] = s.titForTat.punishment - 1;
            if (cell[kMovesLeft] == 0) {
                cell[kPhase] = phase::kCalming;
                cell[kMovesLeft] = s.titForTat.calm;
            }
            return 'D';
        }
        if (cell[kPhase] == phase::kPunishing) {
            cell[kMovesLeft] -= 1;
            // With p = 3 the count starts at 2, and two more moves bring it to 0, three defections
            // in all. The test is for exactly 0, so p must be a whole number of at least 1 for the
            // punishment to end.
            if (cell[kMovesLeft] == 0) {
                cell[kPhase] = phase::kCalming;
                cell[kMovesLeft] = s.titForTat.calm;
            }
            return 'D';
        }
        if (cell[kPhase] == phase::kCalming) {
            cell[kMovesLeft] -= 1;
            // With k = 2 the count goes 2, 1, 0: both moves cooperate, and the second one restores
            // the calm phase for the next move.
            if (cell[kMovesLeft] <= 0) {
                cell[kPhase] = phase::kCalm;
                // Only k = 0 or less gets below 0; the phase is then calm again, but this move is
                // a defection.
                if (cell[kMovesLeft] < 0) return 'D';
            }
            return 'C';
        }
        // Reached when the phase cell holds none of the three phases.
        return 0;
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        CheckNumberBoxes(kInfo, boxes, name, r);
    }

    static std::vector<std::string> Split(std::string_view d) { return SplitNumberBoxes(d); }

    static constexpr const char* kRandomName = "AL_nTpTk_";
    static std::string RandomDefinition(World& w) { return RandomNumberDefinition(w); }
};

}  // namespace duello
