// The meeting engine against a plain reading of the move rules: one string per move, every
// definition parsed again at every move. Both must play the same moves and draw the same numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/next_move.h"
#include "support/fixtures.h"

namespace duello {
namespace {

struct PlainWorld {
    std::map<std::pair<int, int>, std::string> history;  // (move, player) -> letter
    double state[3][4] = {};
    double lastPunishment = 0;
    Random* rng = nullptr;
    bool includeR = false;
};

std::string Pos(const std::string& text, int i) {
    if (i == 0 || text.empty()) return "";
    std::string first = text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(i), text.size()));
    return first.substr(first.size() - 1);
}

double Number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string num;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) num += text[i++];
    bool digits = false;
    while (i < text.size() && isdigit(static_cast<unsigned char>(text[i]))) num += text[i++], digits = true;
    if (i < text.size() && text[i] == '.') {
        std::string frac = ".";
        ++i;
        while (i < text.size() && isdigit(static_cast<unsigned char>(text[i]))) frac += text[i++], digits = true;
        num += frac;
    }
    if (!digits) return 0;
    return std::stod(num);
}

std::string RandomLetterPlain(PlainWorld& w) {
    double u = w.rng->Next();
    int k = static_cast<int>(w.includeR ? u * 3 : u * 2);
    return k == 0 ? "C" : k == 1 ? "D" : "R";
}

std::string Named(PlainWorld& w, const std::string& name, int n, int me, int opp) {
    auto h = [&](int k, int p) { return w.history[{k, p}]; };
    if (name == "gentille") return "C";
    if (name == "m\xE9" "chant") return "D";
    if (name == "lunatique") return RandomLetterPlain(w);
    if (name == "rancuni\xE8re") return n == 1 ? "C" : (h(n - 1, opp) == "D" || h(n - 1, me) == "D") ? "D" : "C";
    if (name == "tit_for_tat") return n == 1 ? "C" : h(n - 1, opp);
    return "";
}

// Fields between separators; a missing separator ends the text.
std::vector<std::string> Fields(const std::string& d, char sep, std::size_t from, int count) {
    std::vector<std::string> out;
    std::size_t start = from;
    for (int f = 0; f < count; ++f) {
        if (start >= d.size()) {
            out.emplace_back();
            start = d.size() + 1;
            continue;
        }
        std::size_t end = d.find(sep, f == 0 && sep == '_' ? std::max<std::size_t>(start + 1, 2) : start);
        if (end == std::string::npos) end = d.size();
        out.push_back(d.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string PlainNextMove(PlainWorld& w, const StrategyRecord& s, int n, int me, std::string& error) {
    const int opp = me == 1 ? 2 : 1;
    auto own = [&](int k) { return w.history[{k, me}]; };
    auto his = [&](int k) { return w.history[{k, opp}]; };
    auto pos = [&](int i) { return Pos(s.Definition, i); };
    auto d = [](const std::string& m) { return m == "D" ? 1 : 0; };
    auto cd = [](const std::string& m) { return m == "C" || m == "D"; };
    double* cell = w.state[me];
    std::string move;
    switch (s.Family) {
        case 1: {
            std::size_t L = s.Definition.size();
            move = L == 0 ? "" : pos(static_cast<int>((static_cast<std::size_t>(n) - 1) % L) + 1);
            break;
        }
        case 2:
            if (n == 1) move = pos(1);
            else if (!cd(own(n - 1)) || !cd(his(n - 1))) {
                error = "erreur 2: " + his(n - 1) + "moi: " + own(n - 1);
                return "";
            } else move = pos(2 + 2 * d(own(n - 1)) + d(his(n - 1)));
            break;
        case 3:
            if (n <= 2) move = pos(n);
            else if (!cd(his(n - 2)) || !cd(his(n - 1))) {
                error = "erreur 3";
                return "";
            } else move = pos(3 + 2 * d(his(n - 2)) + d(his(n - 1)));
            break;
        case 4:
            if (n == 1) {
                move = pos(1);
                cell[1] = 0;
                cell[2] = 0;
            } else {
                double e = cell[1];
                std::string o = his(n - 1);
                if (e == 0 && o == "C") move = pos(2), cell[1] = Number(pos(6));
                else if (e == 1 && o == "C") move = pos(3), cell[1] = Number(pos(7));
                else if (e == 0 && o == "D") move = pos(4), cell[1] = Number(pos(8));
                else if (e == 1 && o == "D") move = pos(5), cell[1] = Number(pos(9));
                else {
                    error = "erreur ici";
                    return "";
                }
            }
            break;
        case 5: {
            auto f = Fields(s.Definition, '_', 1, 3);
            double a = Number(f[0]), b = Number(f[1]), c = Number(f[2]);
            if (n > 1 && his(n - 1) == "D") cell[3] += 1;
            if (n == 1) {
                move = pos(1);
                cell[3] = cell[2] = cell[1] = 0;
                w.lastPunishment = 0;
            } else if (cell[2] == 0 && his(n - 1) == "C") {
                move = "C";
            } else if (cell[2] == 0 && his(n - 1) == "D") {
                cell[2] = 1;
                move = "D";
                cell[1] = w.lastPunishment >= 1000 ? 1000 : a * std::pow(cell[3], c) - 1;
                w.lastPunishment = cell[1];
                if (cell[1] == 0) cell[2] = 2, cell[1] = b;
            } else if (cell[2] == 1) {
                move = "D";
                cell[1] -= 1;
                if (cell[1] == 0) cell[2] = 2, cell[1] = b;
            } else if (cell[2] == 2) {
                move = "C";
                cell[1] -= 1;
                if (cell[1] == 0) cell[2] = 0;
            }
            break;
        }
        case 6:
            if (n == 1) {
                move = pos(1);
                cell[3] = cell[2] = cell[1] = 0;
            } else {
                if (his(n - 1) == "C") cell[1] += 1;
                else cell[2] += 1;
                if (!cd(his(n - 1)) || !cd(own(n - 1))) {
                    error = "erreur 2: " + his(n - 1) + "moi: " + own(n - 1);
                    return "";
                }
                int base = cell[1] < cell[2] ? 2 : 6;
                move = pos(base + 2 * d(his(n - 1)) + d(own(n - 1)));
            }
            break;
        case 7:
            if (n <= 2) move = pos(n);
            else if (!cd(own(n - 1)) || !cd(his(n - 2)) || !cd(his(n - 1))) {
                error = "erreur";
                return "";
            } else move = pos(3 + 4 * d(own(n - 1)) + 2 * d(his(n - 2)) + d(his(n - 1)));
            break;
        case 8:
            if (n <= 2) move = pos(n);
            else if (!cd(his(n - 2)) || !cd(his(n - 1)) || !cd(own(n - 2)) || !cd(own(n - 1))) {
                error = "erreur";
                return "";
            } else move = pos(3 + 8 * d(his(n - 2)) + 4 * d(his(n - 1)) + 2 * d(own(n - 2)) + d(own(n - 1)));
            break;
        case 9: {
            auto f = Fields(s.Definition, '_', 1, 3);
            double N = Number(f[0]), P = Number(f[1]), K = std::nearbyint(Number(f[2]));
            if (n == 1) {
                move = pos(1);
                cell[3] = cell[2] = cell[1] = 0;
                break;
            }
            if (his(n - 1) == "D") cell[3] += 1;
            else cell[3] = 0;
            if (cell[2] == 0 && cell[3] < N) move = "C";
            else if (cell[2] == 0 && cell[3] >= N) {
                cell[2] = 1;
                move = "D";
                cell[1] = P - 1;
                if (cell[1] == 0) cell[2] = 2, cell[1] = K;
            } else if (cell[2] == 1) {
                move = "D";
                cell[1] -= 1;
                if (cell[1] == 0) cell[2] = 2, cell[1] = K;
            } else if (cell[2] == 2) {
                move = "C";
                cell[1] -= 1;
                if (cell[1] <= 0) {
                    cell[2] = 0;
                    if (cell[1] < 0) move = "D";
                }
            }
            break;
        }
        case 10: {
            auto f = Fields(s.Definition, '#', 0, 8);
            double d1 = Number(f[1]), d2 = Number(f[3]), d3 = Number(f[5]);
            const std::string& name = n <= d1 ? f[0] : n <= d1 + d2 ? f[2] : n <= d1 + d2 + d3 ? f[4] : f[6];
            move = Named(w, name, n, me, opp);
            break;
        }
        default:
            return "";
    }
    if (move == "R" || move == "*") {
        double x = std::nearbyint(w.rng->Next() * 1000);
        move = std::fmod(x, 2) == 0 ? "C" : "D";
    }
    return move;
}

StrategyRecord RandomStrategy(std::mt19937& gen, int forcedFamily = -1) {
    auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    auto letters = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += "CDCDCDR*"[pick(8)];
        if (pick(40) == 0 && !s.empty()) s[static_cast<std::size_t>(pick(count))] = "xc0"[pick(3)];
        return s;
    };
    auto number = [&] {
        std::string n = std::to_string(pick(4));
        if (pick(6) == 0) n += ".5";
        if (pick(8) == 0) n = " " + n;
        return n;
    };
    const int drawnFamily = pick(12) == 0 ? 0 : 1 + pick(10);
    const int family = forcedFamily >= 0 ? forcedFamily : drawnFamily;
    StrategyRecord r;
    r.Name = "s";
    r.Family = static_cast<int16_t>(family);
    switch (family) {
        case 1: r.Definition = letters(pick(8)); break;
        case 2: r.Definition = letters(5); break;
        case 3: r.Definition = letters(6); break;
        case 4: {
            r.Definition = letters(5);
            for (int i = 0; i < 4; ++i) r.Definition += "0101012"[pick(pick(30) == 0 ? 7 : 6)];
            break;
        }
        case 5:
        case 9:
            r.Definition = letters(1) + number() + (pick(20) ? "_" : "") + number() + "_" + number();
            break;
        case 6: r.Definition = letters(9); break;
        case 7: r.Definition = letters(10); break;
        case 8: r.Definition = letters(18); break;
        case 10: {
            const char* names[] = {"gentille", "m\xE9" "chant", "lunatique", "rancuni\xE8re", "tit_for_tat", "Gentille"};
            for (int i = 0; i < 4; ++i) {
                r.Definition += names[pick(i == 3 ? 5 : 6)];
                r.Definition += '#';
                if (i < 3) r.Definition += std::to_string(pick(30)) + "#";
            }
            r.Definition += "#";
            break;
        }
        default: r.Definition = letters(5); break;
    }
    return r;
}

TEST(PlainReading, EngineMatchesOnRandomMeetings) {
    // A third of the meetings are up to 1000 moves long.
    std::mt19937 gen(2026);
    int compared = 0, faults = 0;
    for (int meeting = 0; meeting < 1500; ++meeting) {
        StrategyRecord a = RandomStrategy(gen), b = RandomStrategy(gen);
        const bool includeR = meeting % 2 == 0;
        // Long meetings too, where the engine copies the repetitions of a meeting instead of playing them.
        const int length = 1 + static_cast<int>(gen() % (meeting % 3 == 0 ? 1000 : 300));
        const int16_t seed = static_cast<int16_t>(meeting);

        World w;
        w.MeetingLength = static_cast<int16_t>(length);
        w.RandomMeeting.IncludeRandomLetter = includeR;
        w.Rng.Seed(seed);
        ScriptedUi ui;
        const bool ok = PlayMeeting(w, ui, a, b);

        Random plainRng;
        plainRng.Seed(seed);
        PlainWorld p;
        p.rng = &plainRng;
        p.includeR = includeR;
        std::string error;
        int played = 0;
        for (int k = 1; k <= length && error.empty(); ++k) {
            p.history[{k, 1}] = PlainNextMove(p, a, k, 1, error);
            if (error.empty()) p.history[{k, 2}] = PlainNextMove(p, b, k, 2, error);
            played = k;
        }
        SCOPED_TRACE(a.Definition + " / " + b.Definition);
        ASSERT_EQ(ok, error.empty());
        if (!ok) {
            ++faults;
            ASSERT_EQ(ui.Messages().back(), error);
            continue;
        }
        for (int k = 1; k <= played; ++k)
            for (int pl = 1; pl <= 2; ++pl)
                ASSERT_EQ(rules::Letter(w.History.At(k, pl)), (p.history[{k, pl}])) << "move " << k << " player " << pl;
        ASSERT_EQ(w.Rng.Next(), plainRng.Next());
        for (int pl = 1; pl <= 2; ++pl)
            for (int cell = 1; cell <= 3; ++cell) ASSERT_EQ(w.PlayerState.At(pl, cell), p.state[pl][cell]) << pl << cell;
        ASSERT_EQ(w.LastPunishment, p.lastPunishment);
        ++compared;
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(faults, 10);
}

// The noise rule read plainly: both intended moves of a move from the rules above (reading the
// executed moves), then u1 for player 1 and u2 for player 2 from the noise stream, each C or D
// changed into the other letter when its u is below the noise.
struct PlainNoise {
    std::mt19937 stream;
    double noise = 0;
    double Draw() { return stream() / 4294967296.0; }
};

std::string Flip(const std::string& move) { return move == "C" ? "D" : move == "D" ? "C" : move; }

// Plays a whole meeting plainly; the error of the move that stopped it, empty when none did.
std::string PlainNoisyMeeting(PlainWorld& p, PlainNoise& n, const StrategyRecord& a, const StrategyRecord& b,
                              int length, int& played) {
    std::string error;
    played = 0;
    for (int k = 1; k <= length; ++k) {
        const std::string intended1 = PlainNextMove(p, a, k, 1, error);
        if (!error.empty()) return error;
        const std::string intended2 = PlainNextMove(p, b, k, 2, error);
        if (!error.empty()) return error;
        const double u1 = n.Draw();
        const double u2 = n.Draw();
        p.history[{k, 1}] = u1 < n.noise ? Flip(intended1) : intended1;
        p.history[{k, 2}] = u2 < n.noise ? Flip(intended2) : intended2;
        played = k;
    }
    return error;
}

// Every pair of families (unknown codes included) at three noise levels, each meeting from its own
// fixed seed: the same executed moves, the same draws of both generators, the same state rows.
TEST(PlainReading, EngineMatchesUnderNoiseForEveryPairOfFamilies) {
    std::mt19937 gen(1212);
    int compared = 0;
    for (double noise : {0.05, 0.5, 1.0}) {
        for (int f1 = 0; f1 <= 10; ++f1) {
            for (int f2 = 0; f2 <= 10; ++f2) {
                for (int repeat = 0; repeat < 4; ++repeat) {
                    StrategyRecord a = RandomStrategy(gen, f1), b = RandomStrategy(gen, f2);
                    const bool includeR = repeat % 2 == 0;
                    const int length = 1 + static_cast<int>(gen() % (repeat == 3 ? 1000 : 120));
                    const uint32_t seed = gen();

                    World w;
                    w.MeetingLength = static_cast<int16_t>(length);
                    w.RandomMeeting.IncludeRandomLetter = includeR;
                    w.Noise = noise;
                    w.Rng.Seed32(seed);
                    SeedNoiseStream(w);
                    ScriptedUi ui;
                    const bool ok = PlayMeeting(w, ui, a, b);

                    Random plainRng;
                    plainRng.Seed32(seed);
                    PlainNoise n{std::mt19937(static_cast<uint32_t>(plainRng.Next() * 4294967296.0)), noise};
                    PlainWorld p;
                    p.rng = &plainRng;
                    p.includeR = includeR;
                    int played = 0;
                    const std::string error = PlainNoisyMeeting(p, n, a, b, length, played);

                    SCOPED_TRACE(a.Definition + " / " + b.Definition + " noise " + std::to_string(noise));
                    ASSERT_EQ(ok, error.empty());
                    if (!ok) {
                        ASSERT_EQ(ui.Messages().back(), error);
                        continue;
                    }
                    for (int k = 1; k <= played; ++k)
                        for (int pl = 1; pl <= 2; ++pl)
                            ASSERT_EQ(rules::Letter(w.History.At(k, pl)), (p.history[{k, pl}]))
                                << "move " << k << " player " << pl;
                    ASSERT_EQ(w.Rng.Next(), plainRng.Next());
                    ASSERT_EQ(w.NoiseStream(), n.stream());
                    for (int pl = 1; pl <= 2; ++pl)
                        for (int cell = 1; cell <= 3; ++cell)
                            ASSERT_EQ(w.PlayerState.At(pl, cell), p.state[pl][cell]) << pl << cell;
                    ASSERT_EQ(w.LastPunishment, p.lastPunishment);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 250);
}

}  // namespace
}  // namespace duello
