// Family 5, gradual: the k-th defection of the opponent answered by a × k^c defections, then a calm.
#pragma once

#include <cmath>

#include "families/family_parts.h"
#include "model/move_rules.h"
#include "model/text_number.h"

namespace duello {

// Cooperates until the opponent defects, then answers with a run of defections whose length grows
// with the count of his defections, followed by a run of cooperations. Compile takes the three
// numbers out of the definition, and Provisional is a state machine over cell that goes from calm
// to punishing to calming and back. It counts down by one per call, so it must be called once for
// each move, in order from move 1. The length of the latest punishment sits in the context,
// outside the player's own cell.
inline constexpr int16_t kGradual = 5;

struct GradualFamily {
    // In definition order: first move, multiplier, calm length, exponent (which starts at 1).
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", kFirstMoveTip, BoxKind::kMoves},
        {"Text3", "", "The multiplier a: I answer the opponent's k-th defection with a \xD7 k^c defections",
         BoxKind::kNumber},
        {"Text4", "", "The calm: how many times I cooperate after each punishment", BoxKind::kNumber},
        {"Text5", "1", "The exponent c of the number k of the opponent's defections", BoxKind::kNumber},
    };
    static constexpr SentencePiece kLine1[] = {{"I play for first:"}, {nullptr, "Text1", 405}};
    static constexpr SentencePiece kLine2[] = {{"If he have just defect"}};
    // The sentence shows the exponent before the calm, but the definition stores the calm first:
    // Compile follows the order of kBoxes, not this one.
    static constexpr SentencePiece kLine3[] = {{"I defect"},
                                               {nullptr, "Text3", kNumberBoxWidth},
                                               {"times, exponent"},
                                               {nullptr, "Text5", kNumberBoxWidth},
                                               {"his previous defections"}};
    static constexpr SentencePiece kLine4[] = {
        {"at the end of this punition, I cooperate"}, {nullptr, "Text4", kNumberBoxWidth}, {"times"}};
    static constexpr SentencePiece kLine5[] = {{"else I cooperate."}};
    static constexpr SentenceLine kLines[] = {
        {0, kLine1}, {0, kLine2}, {kSentenceIndent, kLine3}, {kSentenceIndent, kLine4}, {0, kLine5}};
    static constexpr FamilyInfo kInfo{
        .code = kGradual,
        .name = "gradual",
        .caption = "gradual",
        .prefix = "grad_",
        .form = "Graduel",
        .menuItem = "graduelles",
        .menuCaption = "graduals",
        .menuPosition = 1,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a gradual strategy",
                  "Name of the strategy:", "C: cooperate     D: defect     R: random"},
        .layout = {.kind = LayoutKind::kSentence, .sentence = {kLines}},
    };

    static void Compile(CompiledStrategy& s) {
        // ctx.lastPunishment is not kept per player: NextMove loads and stores one value for both,
        // so two gradual players overwrite each other's.
        s.sharesState = true;
        const auto fields = SplitNumberFields(s.definition);
        s.gradual.multiplier = NumberOf(fields[0]);
        s.gradual.calmLength = NumberOf(fields[1]);
        s.gradual.exponent = NumberOf(fields[2]);
    }

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context& ctx, double* cell, int n,
                                                   const rules::Recent& r, MoveFault&) {
        using namespace state_cell;
        // Move 1 clears whatever an earlier meeting left in cell and in the context.
        if (n == 1) {
            cell[kDefections] = 0;
            cell[kPhase] = phase::kCalm;
            cell[kMovesLeft] = 0;
            ctx.lastPunishment = 0;
            return s.letterAt[1];
        }
        const char his = r.opp1;
        // Counted before the phase is looked at, so a defection during a punishment or its calm
        // starts nothing but lengthens the next punishment.
        if (his == 'D') cell[kDefections] += 1;
        if (cell[kPhase] == phase::kCalm && his == 'C') return 'C';
        if (cell[kPhase] == phase::kCalm && his == 'D') {
            cell[kPhase] = phase::kPunishing;
            // The 1 taken off is the D returned by this very call. With a = 1, c = 1 and k = 3, 2
            // is stored: D now, D twice more, then the calm. Once the last stored length reaches
            // 1000, 1000 is used without computing the power.
            cell[kMovesLeft] = ctx.lastPunishment >= 1000
                                   ? 1000
                                   : s.gradual.multiplier * std::pow(cell[kDefections], s.gradual.exponent) - 1;
            ctx.lastPunishment = cell[kMovesLeft];
            // A punishment of one move, such as a = 1 and k = 1, is already over, so the calm
            // starts at the next move.
            if (cell[kMovesLeft] == 0) {
                cell[kPhase] = phase::kCalming;
                cell[kMovesLeft] = s.gradual.calmLength;
            }
            return 'D';
        }
        if (cell[kPhase] == phase::kPunishing) {
            cell[kMovesLeft] -= 1;
            if (cell[kMovesLeft] == 0) {
                cell[kPhase] = phase::kCalming;
                cell[kMovesLeft] = s.gradual.calmLength;
            }
            return 'D';
        }
        if (cell[kPhase] == phase::kCalming) {
            cell[kMovesLeft] -= 1;
            if (cell[kMovesLeft] == 0) cell[kPhase] = phase::kCalm;
            return 'C';
        }
        return 0;
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        CheckNumberBoxes(kInfo, boxes, name, r);
    }

    static std::vector<std::string> Split(std::string_view d) { return SplitNumberBoxes(d); }

    static constexpr const char* kRandomName = "AL_graduel_";
    static std::string RandomDefinition(World& w) { return RandomNumberDefinition(w); }
};

}  // namespace duello
