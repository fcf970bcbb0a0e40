/*
 * Parses a strategy's definition text into the numbers, letters and flags that its family's rule
 * reads, and answers requests for single moves. Compile picks the splitter or position lookup that
 * suits the family, then derives from which move on the strategy can repeat itself. NextMove
 * compiles the strategy afresh on each call and takes the earlier moves from the world's history.
 * It doesn't record the move it returns, so the caller must do that before asking for the next
 * one.
 */
#include "model/next_move.h"

#include <algorithm>
#include <cmath>

#include "model/text_number.h"

namespace duello {

// The first character is skipped, so "x2_10_1" gives "2", "10" and "1". Missing fields stay empty,
// and underscores after the second separator stay in the third field.
std::array<std::string, 3> SplitNumberFields(std::string_view d) {
    std::array<std::string, 3> fields;
    const std::size_t len = d.size();
    // 0-based index of the first "_" at or after position 3 (index 2), len when there is none.
    std::size_t u1 = len > 2 ? d.find('_', 2) : std::string_view::npos;
    if (u1 == std::string_view::npos) u1 = len;
    std::size_t u2 = u1 < len ? d.find('_', u1 + 1) : std::string_view::npos;
    if (u2 == std::string_view::npos) u2 = len;
    if (u1 > 1) fields[0] = std::string(d.substr(1, u1 - 1));
    if (u1 + 1 < u2) fields[1] = std::string(d.substr(u1 + 1, u2 - u1 - 1));
    if (u2 + 1 < len) fields[2] = std::string(d.substr(u2 + 1));
    return fields;
}

std::array<std::string, 8> SplitMutantFields(std::string_view d) {
    std::array<std::string, 8> fields;
    std::size_t start = 0;
    for (auto& field : fields) {
        // Once the last field is taken, start is one past the end and the remaining fields stay
        // empty. A trailing "#" leaves start equal to the size, which is still a valid, empty
        // field. Text after an eighth field is dropped.
        if (start > d.size()) break;
        std::size_t hash = d.find('#', start);
        if (hash == std::string_view::npos) hash = d.size();
        field = std::string(d.substr(start, hash - start));
        start = hash + 1;
    }
    return fields;
}

CompiledStrategy Compile(const StrategyRecord& strategy) {
    CompiledStrategy s;
    s.family = strategy.Family;
    s.definition = strategy.Definition;
    // Positions past the end repeat the last character, as CharAtByte defines, so a short
    // definition still fills the table.
    for (int i = 0; i < 19; ++i) s.letterAt[i] = CharAtByte(s.definition, i);
    s.usesRandom = s.definition.find_first_of("R*") != std::string::npos;
    s.repeatFrom = 3;  // moves 1 and 2 have rules of their own in several families
    switch (s.family) {
        case kPeriodic: {
            // One extra element lets the move number be the index. For "CD" moves 1, 2 and 3 get
            // "C", "D" and "C"; an empty definition leaves zeros and avoids a modulo by zero.
            s.cycle.assign(kMaxMeetingLength + 1, '\0');
            const std::size_t len = s.definition.size();
            if (len > 0)
                for (std::size_t k = 1; k <= kMaxMeetingLength; ++k) s.cycle[k] = s.definition[(k - 1) % len];
            s.period = len > 0 ? static_cast<int>(std::min<std::size_t>(len, kMaxMeetingLength + 1)) : 1;
            break;
        }
        case kState01E:
            for (int i = 0; i < 4; ++i) s.nextState[i] = NumberOf(CharAt(s.definition, 6 + i));
            break;
        case kGradual: {
            const auto fields = SplitNumberFields(s.definition);
            s.gradual.multiplier = NumberOf(fields[0]);
            s.gradual.calmLength = NumberOf(fields[1]);
            s.gradual.exponent = NumberOf(fields[2]);
            break;
        }
        case kTitForTat: {
            const auto fields = SplitNumberFields(s.definition);
            s.titForTat.threshold = NumberOf(fields[0]);
            s.titForTat.punishment = NumberOf(fields[1]);
            s.titForTat.calm = RoundHalfEven(NumberOf(fields[2]));
            break;
        }
        case kMutant: {
            auto fields = SplitMutantFields(s.definition);
            for (int i = 0; i < 4; ++i) {
                // Names stand at the even fields and durations at the odd ones, so
                // "gentille#10#tit_for_tat" gives strategies 1 and 5 and a first duration of 10.
                s.phaseStrategy[i] = BuiltinIndex(fields[static_cast<std::size_t>(2 * i)]);
                if (s.phaseStrategy[i] == 3) s.usesRandom = true;  // lunatique
            }
            for (int i = 0; i < 3; ++i) s.durations[i] = NumberOf(fields[static_cast<std::size_t>(2 * i + 1)]);
            // The fourth strategy plays from the move after the last of the three limits.
            const double* d = s.durations;
            // The maximum is needed because a negative duration can put a later limit before an
            // earlier one: 10, 5, -8 gives limits 10, 15 and 7, so last is 15.
            const double last = std::max({d[0], d[0] + d[1], d[0] + d[1] + d[2]});
            // Durations 10, 20 and 30 give last = 60 and repeatFrom = 61. When last is below 2,
            // the general start at move 3 stands.
            if (!(last < kMaxMeetingLength)) s.repeatFrom = 0;
            else if (last >= 2) s.repeatFrom = static_cast<int>(std::floor(last)) + 1;
            break;
        }
        default: break;
    }
    // This must follow the switch, since the mutant case can still set both usesRandom and
    // repeatFrom.
    if (s.usesRandom) s.repeatFrom = 0;
    return s;
}

std::string UnknownFamilyMessage(int16_t family) { return "erreur:" + std::to_string(family); }

std::string NextMove(World& w, Ui& ui, const StrategyRecord& strategy, int n, int me, MoveFault& fault) {
    if (!KnownFamily(strategy.Family)) {
        ui.Message(UnknownFamilyMessage(strategy.Family));
        return {};
    }
    const CompiledStrategy s = Compile(strategy);
    const int opp = me == 1 ? 2 : 1;
    // Moves before the first are passed as zero, so the history isn't read at positions that don't
    // exist.
    const rules::Recent recent{n > 1 ? w.History.At(n - 1, me) : '\0', n > 2 ? w.History.At(n - 2, me) : '\0',
                               n > 1 ? w.History.At(n - 1, opp) : '\0', n > 2 ? w.History.At(n - 2, opp) : '\0'};
    rules::Context ctx{w.LastPunishment, w.Rng, w.RandomMeeting.IncludeRandomLetter};
    const char move = rules::Move<0>(s, ctx, w.PlayerState.cells[me], n, recent, fault);
    // The context holds a copy of this value, so a change made by the rule would be lost without
    // writing it back.
    w.LastPunishment = ctx.lastPunishment;
    return rules::Letter(move);
}

}  // namespace duello
