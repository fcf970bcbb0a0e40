// Playing against a strategy: the user is player 1, one move at a time, against a strategy of the
// table as player 2. Each move replays the meeting from its start through the confrontation's engine
// (PlayConfrontation) with a periodic player 1 whose cycle is the user's moves so far, so the
// opponent's moves, the noise and the totals are exactly those of a confrontation with such a player.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/world.h"
#include "port/ui.h"
#include "sim/confrontation.h"

namespace duello {

/// A well-known strategy whose score against the same opponent the end of a game shows.
struct KnownStrategy {
    const char* name;
    int16_t family;
    const char* definition;
};

/// Always cooperate, always defect, tit for tat, win-stay lose-shift (Pavlov) and grudger, written as
/// data/library.def writes them.
std::span<const KnownStrategy> KnownStrategies();

/// The record of a known strategy (population 100, no comment).
StrategyRecord KnownRecord(const KnownStrategy& known);

/// The rule of a strategy as the window shows it: its family caption and its definition, "strat 1 1:
/// CCDCD" ("unknown family N: ..." for a code no family has).
std::string RuleText(const StrategyRecord& strategy);

/// The world a game is played in: the payoffs, meeting length, noise and continuation of w, and its
/// generator where it stands; no table, selection or result of w.
World GameWorldOf(const World& w);

/// What one player 1 scores against the opponent over the game's moves.
struct KnownScore {
    std::string name;
    int32_t score = 0;          ///< player 1's total
    int32_t opponentScore = 0;  ///< the opponent's total against it
};

class PlayGame {
public:
    /// The name of the user's row: player 1's name in the moves and the scores.
    static constexpr const char* kUserName = "you";

    /// A game of length moves (1..1000) against opponent from start (a GameWorldOf). The start's
    /// confrontation memory is cleared as the confrontation view clears it on opening. While
    /// Continuation < 1 the game may end sooner: its length is the one the confrontation draws.
    PlayGame(World start, StrategyRecord opponent, int length);

    /// Moves the game lasts (the length asked for, or fewer when the meeting ends at random).
    int Length() const { return length_; }
    /// Moves played so far.
    int Played() const { return static_cast<int>(result_.moves1.size()); }
    /// True once every move is played, or a move history error stopped the game.
    bool Over() const { return stopped_ || Played() >= length_; }

    /// Plays the user's next move, 'C' or 'D': the meeting is replayed from its start with the moves so
    /// far. False, with nothing played, for another letter or once the game is over; false too when a
    /// move history error stopped the meeting (its message shown, the game then over).
    bool Play(Ui& ui, char move);

    /// Both players' executed moves, the changes noise made and the totals of the moves played.
    const ConfrontationResult& Result() const { return result_; }
    /// The user's moves as pressed (noise may have changed some of them in Result()).
    const std::string& Intended() const { return intended_; }
    const StrategyRecord& Opponent() const { return opponent_; }

    /// What each known strategy scores as player 1 against the opponent over the moves played, each
    /// meeting played from the game's own start (the same draws). Empty before the first move.
    std::vector<KnownScore> KnownScores(Ui& ui) const;

    /// The generator after the moves played: where the draws of a next game go on.
    const Random& GeneratorAfter() const { return after_.Rng; }

private:
    World start_;
    World after_;
    StrategyRecord opponent_;
    int length_ = 0;
    bool stopped_ = false;
    std::string intended_;
    ConfrontationResult result_;
};

}  // namespace duello
