#include "sim/meeting.h"

#include <algorithm>
#include <array>
#include <utility>

namespace duello {

namespace {

using Loop = bool (*)(World&, const CompiledStrategy&, const CompiledStrategy&, int, MoveFault&, MeetingTally&);

// Points of the pairs (a, b) of move codes C 0, D 1, other 2, at index 3a + b.
struct PayoffTable {
    int32_t points[9];
    explicit PayoffTable(const PayoffMatrix& m) : points{m.R, m.S, 0, m.T, m.P, 0, 0, 0, 0} {}
};

// One loop per pair of families, so that each player's rule is inlined into the move loop.
// The state rows and the shared punishment live in locals during the meeting and go back to the
// World at its end (or where a fault stops it), so that the loop keeps them in registers.
// Both players are scored as the moves are played.
template <int F1, int F2>
bool PlayLoop(World& w, const CompiledStrategy& a, const CompiledStrategy& b, int length, MoveFault& fault,
              MeetingTally& tally) {
    const PayoffTable pay(w.Payoff);
    int32_t score1 = 0, score2 = 0;
    int coop1 = 0, coop2 = 0;
    double cells1[4], cells2[4];
    std::copy(std::begin(w.PlayerState.cells[1]), std::end(w.PlayerState.cells[1]), cells1);
    std::copy(std::begin(w.PlayerState.cells[2]), std::end(w.PlayerState.cells[2]), cells2);
    rules::Context ctx{w.LastPunishment, w.Rng, w.RandomMeeting.IncludeRandomLetter};
    char own1 = 0, own2 = 0, his1 = 0, his2 = 0;  // player 1's and player 2's moves n-1 and n-2
    bool ok = true;
    char* row = &w.History.At(1, 1);
    for (int k = 1; k <= length; ++k, row += 2) {
        const char m1 = rules::Move<F1>(a, ctx, cells1, k, rules::Recent{own1, own2, his1, his2}, fault);
        row[0] = m1;
        if (m1 == 0 && fault.Failed()) [[unlikely]] {
            ok = false;
            break;
        }
        const char m2 = rules::Move<F2>(b, ctx, cells2, k, rules::Recent{his1, his2, own1, own2}, fault);
        row[1] = m2;
        if (m2 == 0 && fault.Failed()) [[unlikely]] {
            ok = false;
            break;
        }
        own2 = own1;
        own1 = m1;
        his2 = his1;
        his1 = m2;
        const int c1 = rules::Code(m1), c2 = rules::Code(m2);
        score1 += pay.points[3 * c1 + c2];
        score2 += pay.points[3 * c2 + c1];
        coop1 += c1 == 0;
        coop2 += c2 == 0;
    }
    tally = {score1, score2, coop1, coop2};
    std::copy(cells1, cells1 + 4, w.PlayerState.cells[1]);
    std::copy(cells2, cells2 + 4, w.PlayerState.cells[2]);
    w.LastPunishment = ctx.lastPunishment;
    return ok;
}

template <std::size_t... I>
constexpr std::array<Loop, sizeof...(I)> MakeLoops(std::index_sequence<I...>) {
    return {&PlayLoop<static_cast<int>(I / 11), static_cast<int>(I % 11)>...};
}

// Index 0 stands for an unknown family code (the rule gives an empty move).
constexpr auto kLoops = MakeLoops(std::make_index_sequence<11 * 11>{});

int LoopIndex(int16_t family) { return KnownFamily(family) ? family : 0; }

}  // namespace

bool PlayCompiled(World& w, const CompiledStrategy& first, const CompiledStrategy& second, int length,
                  MoveFault& fault, bool resetRows, MeetingTally* tally) {
    length = PlayedRows(length);
    if (resetRows && length > 0) std::fill(&w.History.At(1, 1), &w.History.At(length, 2) + 1, 'X');
    const auto loop = kLoops[static_cast<std::size_t>(LoopIndex(first.family) * 11 + LoopIndex(second.family))];
    MeetingTally local;
    return loop(w, first, second, length, fault, tally ? *tally : local);
}

bool PlayMeeting(World& w, Ui& ui, const StrategyRecord& first, const StrategyRecord& second) {
    // An unknown family plays empty moves; its message comes once per player and meeting.
    if (!KnownFamily(first.Family)) ui.Message(UnknownFamilyMessage(first.Family));
    if (!KnownFamily(second.Family)) ui.Message(UnknownFamilyMessage(second.Family));
    MoveFault fault;
    if (PlayCompiled(w, Compile(first), Compile(second), w.MeetingLength, fault)) return true;
    ui.Message(fault.message);
    return false;
}

namespace {

// Points of the player in column `me` over rows 1..length, through a table of the nine pairs
// of C, D and any other letter.
int32_t ScoreOfColumn(const World& w, int length, int me) {
    const PayoffMatrix& m = w.Payoff;
    const int32_t table[9] = {m.R, m.S, 0, m.T, m.P, 0, 0, 0, 0};
    const int other = 3 - me;
    int32_t score = 0;
    for (int k = 1, rows = PlayedRows(length); k <= rows; ++k)
        score += table[3 * rules::Code(w.History.At(k, me)) + rules::Code(w.History.At(k, other))];
    return score;
}

}  // namespace

int32_t ScoreOfFirst(const World& w) { return ScoreOfColumn(w, w.MeetingLength, 1); }

int32_t ScoreOfSecond(const World& w, int length) { return ScoreOfColumn(w, length, 2); }

double CooperationsOfFirst(const World& w) {
    int count = 0;
    for (int k = 1, rows = PlayedRows(w.MeetingLength); k <= rows; ++k) count += w.History.At(k, 1) == 'C';
    return count;
}

}  // namespace duello
