/*
 * Gives the built-in strategies' moves and random letters by handing the world's state to the
 * shared rules, and offers small text helpers for strategy definitions.
 */
#include "model/move_helpers.h"

#include "model/move_rules.h"

namespace duello {

int BuiltinIndex(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (name == kBuiltinNames[i]) return i + 1;
    return 0;
}

char RandomLetter(World& w) {
    rules::Context ctx{w.LastPunishment, w.Rng, w.RandomMeeting.IncludeRandomLetter};
    return rules::RandomLetter(ctx);
}

std::string NamedMove(World& w, std::string_view name, int n, int me, int opponent) {
    // The context refers to the world's own generator, so a draw advances it for all later draws.
    rules::Context ctx{w.LastPunishment, w.Rng, w.RandomMeeting.IncludeRandomLetter};
    // The moves two back are left empty because the built-in rules look back one move only.
    const rules::Recent recent{n > 1 ? w.History.At(n - 1, me) : '\0', '\0',
                               n > 1 ? w.History.At(n - 1, opponent) : '\0', '\0'};
    return rules::Letter(rules::Named(BuiltinIndex(name), n, recent, ctx));
}

std::string CharAt(std::string_view text, int i) {
    char c = CharAtByte(text, i);
    return c ? std::string(1, c) : std::string();
}

// Other characters stay unchanged, lower case or not.
std::string UpperMoves(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == 'c') c = 'C';
        else if (c == 'd') c = 'D';
        else if (c == 'r') c = 'R';
    }
    return out;
}

}  // namespace duello
