#include "sim/run_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/move_rules.h"
#include "model/text_number.h"
#include "sim/meeting.h"
#include "sim/score_limit.h"

namespace duello {

std::string RunRefusal(const World& w) {
    if (w.MeetingLength < 1 || w.MeetingLength > kMaxMeetingLength)
        return "The meeting length must lie between 1 and " + std::to_string(kMaxMeetingLength) + " moves.";
    if (std::string overflow = ScoreOverflowRefusal(w.MeetingLength, w.Payoff); !overflow.empty()) return overflow;
    long total = 0;
    for (const auto& p : w.Selection) total += p.Population;
    if (total > 32767)
        return "The populations of the selection add up to " + std::to_string(total) +
               ", more than 32767: lower some populations.";
    if (total < 2)
        return "The populations of the selection add up to " + std::to_string(total) +
               ": an evolution needs at least two individuals.";
    if (!(w.Noise >= 0 && w.Noise <= 1)) return "The noise must lie between 0 and 1.";
    return {};
}

namespace {

// Plays every meeting into the score and cooperation tables; returns the message of a move
// history error that stopped it, empty when all were played.
std::string PlayTournament(World& w, Ui& ui) {
    RunResults& r = w.Run;
    const int n = w.SelectionCount();
    std::vector<CompiledStrategy> players;
    players.reserve(static_cast<std::size_t>(n));
    for (const auto& p : w.Selection) {
        if (!KnownFamily(p.Family)) ui.Message(UnknownFamilyMessage(p.Family));
        players.push_back(Compile(p));
    }

    std::string text;
    for (int i = 0; i < n; ++i) {
        text += '\t';
        text += w.Selection[static_cast<std::size_t>(i)].Name.substr(0, 7);
        r.RunStats.TournamentTotal[i] = 0;
    }
    text += "\r\r";
    // Under noise every meeting is played: the noise stream makes (i, j) and (j, i) differ.
    // A meeting of two strategies that draw no random number is the mirror of the reversed one,
    // unless both are gradual (they share LastPunishment within a move, player 1 first): such a
    // meeting (j, i) is taken from (i, j), played earlier in row-major order. Skipping it draws no
    // number, so every other meeting sees the random sequence of the plain row-major order.
    auto mirrored = [&](int i, int j) {
        const auto& a = players[static_cast<std::size_t>(i)];
        const auto& b = players[static_cast<std::size_t>(j)];
        return j < i && !a.usesRandom && !b.usesRandom && !(a.family == kGradual && b.family == kGradual) &&
               !NoiseOn(w);
    };
    std::vector<MeetingTally> tallies(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i) {
        text += w.Selection[static_cast<std::size_t>(i)].Name.substr(0, 7);
        for (int j = 0; j < n; ++j) {
            MeetingTally& t = tallies[static_cast<std::size_t>(i * n + j)];
            if (mirrored(i, j)) {
                const MeetingTally& m = tallies[static_cast<std::size_t>(j * n + i)];
                t = {m.score2, m.score1, m.cooperations2, m.cooperations1};
            } else {
                MoveFault fault;
                if (!PlayCompiled(w, players[static_cast<std::size_t>(i)], players[static_cast<std::size_t>(j)],
                                  w.MeetingLength, fault, true, &t))
                    return fault.message;
            }
            r.ScoreTable[i][j] = static_cast<int16_t>(t.score1);
            r.CooperationTable[i][j] = t.cooperations1;
            r.RunStats.TournamentTotal[i] += r.ScoreTable[i][j];
            text += '\t';
            text += std::to_string(r.ScoreTable[i][j]);
        }
        text += '\r';
    }
    r.ScoreMatrixText = std::move(text);
    return {};
}

// Computes the generations until the populations are stable or GenerationLimit is reached;
// returns why the evolution could not go on, empty when it ended normally.
std::string Evolve(World& w) {
    RunResults& r = w.Run;
    const int n = w.SelectionCount();
    r.TotalPopulation = 0;
    r.PeakPopulation = 0;
    for (int i = 0; i < n; ++i) {
        const int16_t p = w.Selection[static_cast<std::size_t>(i)].Population;
        r.RunStats.Population[i] = p;
        r.PopulationHistory[i][0] = p;
        r.TotalPopulation = static_cast<int16_t>(r.TotalPopulation + p);
        if (p > r.PeakPopulation) r.PeakPopulation = p;
    }
    r.CurrentGeneration = 1;
    r.PopulationStable = 0;
    const double N = r.TotalPopulation;
    const double M = 1.0 * w.MeetingLength * N * (N - 1);

    while (r.CurrentGeneration <= w.GenerationLimit && r.PopulationStable == 0) {
        const int g = r.CurrentGeneration;
        const double* pop = r.RunStats.Population;
        double C = 0.0, F = 0.0;
        for (int i = 0; i < n; ++i) {
            // The opponents j in order; the meetings among i's own kind at j = i (none for a single one).
            double f = 0;
            const auto other = [&](int j) {
                f = f + pop[j] * r.ScoreTable[i][j];
                C = C + pop[i] * pop[j] * r.CooperationTable[i][j];
            };
            for (int j = 0; j < i; ++j) other(j);
            if (pop[i] > 1) {
                f = f + (pop[i] - 1) * r.ScoreTable[i][i];
                C = C + pop[i] * (pop[i] - 1) * r.CooperationTable[i][i];
            }
            for (int j = i + 1; j < n; ++j) other(j);
            f = f * pop[i];
            F = F + f;
            r.RunStats.Fitness[i] = f;
        }
        // With negative payoffs the total fitness can be 0 or below: the shares are then undefined
        // (or of the wrong sign) and the evolution stops, each case saying which it is.
        if (F < 0.0)
            return "Generation " + std::to_string(g) +
                   " has a negative total fitness (the scores add up to less than 0): the populations cannot "
                   "be shared out, so the run stops without results.";
        if (!(F > 0.0))
            return "Generation " + std::to_string(g) +
                   " has no fitness at all (every score is 0): the shares of the next generation are "
                   "undefined, so the run stops without results.";
        r.PopulationStable = 1;
        // The moves of the generation are counted from the first generation's total. Only negative
        // payoffs let the populations add up to more than that total; the moves are then counted from
        // the larger total, so that the rate stays a share of the moves played.
        double P = 0.0;
        for (int i = 0; i < n; ++i) P += pop[i];
        const double moves = P > N ? w.MeetingLength * P * (P - 1) : M;
        r.CooperationRate[g] = static_cast<float>(C / (moves / 100));
        for (int i = 0; i < n; ++i) {
            // A negative fitness (possible with negative payoffs) leaves no descendant.
            const double share = std::max(0.0, std::floor((r.RunStats.Fitness[i] / F) * N));
            if (!(share <= 32767.0))
                return "In generation " + std::to_string(g) + " the population of " +
                       w.Selection[static_cast<std::size_t>(i)].Name +
                       " leaves the range a population can hold, so the run stops without results.";
            const auto next = static_cast<int16_t>(share);
            r.PopulationHistory[i][g] = next;
            if (next != r.RunStats.Population[i]) {
                r.PopulationStable = 0;
                r.RunStats.Population[i] = next;
            }
            if (r.RunStats.Population[i] > r.PeakPopulation)
                r.PeakPopulation = static_cast<int16_t>(r.RunStats.Population[i]);
        }
        r.CurrentGeneration = static_cast<int16_t>(g + 1);
    }
    r.GenerationCount = r.CurrentGeneration;
    return {};
}

RunOutcome Refused(Ui& ui, std::string refusal) {
    ui.Message(refusal);
    return {nullptr, std::move(refusal)};
}

}  // namespace

std::string StartRefusal(const World& w) {
    if (w.SelectionCount() < 2) return "Please select more than two strategies";
    if (w.ResultsValid) return "Operations allready performed";
    return RunRefusal(w);
}

RunOutcome RunSimulation(World& w, Ui& ui) {
    if (std::string refusal = StartRefusal(w); !refusal.empty()) return Refused(ui, std::move(refusal));
    RunResults& r = w.Run;
    r.start = {w.Rng.SeedValue(), w.Rng.Draws(), w.Noise};
    r.payoff = w.Payoff;
    r.meetingLength = w.MeetingLength;
    r.includeRandomLetter = w.RandomMeeting.IncludeRandomLetter;
    r.participants = w.Selection;
    if (NoiseOn(w)) SeedNoiseStream(w);
    r.participantCount = 0;
    r.names.clear();
    r.GenerationCount = 0;
    std::string fault = PlayTournament(w, ui);
    if (fault.empty()) fault = Evolve(w);
    if (!fault.empty()) {
        r.GenerationCount = 0;
        return Refused(ui, std::move(fault));
    }
    r.participantCount = w.SelectionCount();
    for (const auto& p : w.Selection) r.names.push_back(p.Name);
    w.ResultsValid = true;
    return {&r, {}};
}

std::vector<int> MarkRankingOrder(World& w) {
    const int n = w.Run.participantCount;
    double* mark = w.Run.RunStats.Ranked;
    const double* total = w.Run.RunStats.TournamentTotal;
    std::vector<int> order;
    for (int r = 0; r < n; ++r) mark[r] = 0;
    for (int line = 0; line < n; ++line) {
        int best = 0;
        while (best < n && mark[best] == 1) ++best;
        for (int k = best; k < n; ++k)
            if (total[k] >= total[best] && mark[k] == 0) best = k;
        mark[best] = 1;
        order.push_back(best);
    }
    return order;
}

std::string RankingText(World& w) {
    std::string text;
    for (int best : MarkRankingOrder(w)) {
        const std::string& name = w.Run.names[static_cast<std::size_t>(best)];
        const std::size_t pad = name.size() < 13 ? 13 - name.size() : 0;
        text += name.substr(0, 15) + ": " + std::string(pad, ' ') + '\t' +
                PlainNumber(w.Run.RunStats.TournamentTotal[best]) + '\r';
    }
    return text;
}

std::string GenerationsGridCell(const World& w, int row, int col) {
    const RunResults& r = w.Run;
    if (row == 0) return col >= 1 && col <= r.participantCount ? r.names[static_cast<std::size_t>(col - 1)] : "";
    if (row < 1 || row >= r.GenerationCount) return {};
    if (col == 0) return "  " + std::to_string(row);
    if (col > r.participantCount) return {};
    return std::to_string(r.PopulationHistory[col - 1][row]);
}

GenerationOnDisplay DisplayedGeneration(const World& w) {
    GenerationOnDisplay shown;
    const int g = w.Run.CurrentGeneration - 1;
    const int n = std::min(w.SelectionCount(), w.Run.participantCount);
    if (g >= 0 && g <= kGenerationLimit + 1)
        for (int i = 0; i < n; ++i) shown.populations.push_back(std::to_string(w.Run.PopulationHistory[i][g]));
    shown.number = std::to_string(g);
    return shown;
}

}  // namespace duello
