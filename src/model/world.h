// World: every shared table and value of the system in one plain struct.
// The GUI owns one; each test and each CLI call makes its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/run_start.h"
#include "model/strategy_record.h"
#include "port/canvas.h"
#include "port/random.h"

namespace duello {

/// Moves 1..1000 of players 1 and 2, one letter (a byte) per cell; 0 is an empty move, 'X' not played yet.
struct MoveHistory {
    std::array<char, 2 * (kMaxMeetingLength + 1)> cells{};

    /// Cell of move k (1..1000) for player p (1 or 2).
    char& At(int k, int p) { return cells[static_cast<std::size_t>(2 * k + p - 1)]; }
    char At(int k, int p) const { return cells[static_cast<std::size_t>(2 * k + p - 1)]; }
};

/// Memory of the stateful families: rows for players 1 and 2, cells 1..3.
struct PlayerStateTable {
    double cells[3][4] = {};
    double& At(int player, int cell) { return cells[player][cell]; }
    double At(int player, int cell) const { return cells[player][cell]; }
};

/// Points received by the player whose move is named first.
struct PayoffMatrix {
    int16_t R = 3;  ///< both cooperate
    int16_t S = 0;  ///< I cooperate, the other defects
    int16_t T = 5;  ///< I defect, the other cooperates
    int16_t P = 1;  ///< both defect
};

/// Settings of the "Random meeting" command.
struct RandomMeetingSettings {
    bool RandomStrategies = false;
    bool RandomPopulations = false;
    bool IncludeRandomLetter = false;
    int16_t MaxStrategies = 5;
    int16_t MinStrategies = 3;
    int16_t MaxPopulation = 200;
    int16_t MinPopulation = 50;
};

/// Results of the last run. Selection indexes i are 0-based; generation indexes g start at 0.
struct RunResults {
    int16_t ScoreTable[kSelectionCapacity][kSelectionCapacity] = {};
    double CooperationTable[kSelectionCapacity][kSelectionCapacity] = {};
    /// RunStats[k][i], k = 1 current population, 2 fitness, 3 tournament total, 4 ranked mark.
    double RunStats[5][kSelectionCapacity] = {};
    std::string ScoreMatrixText;
    /// PopulationHistory[i][g], g = 0 (initial) .. 1001.
    int16_t PopulationHistory[kSelectionCapacity][kGenerationLimit + 2] = {};
    /// CooperationRate[g], g = 1..1000 (index 0 unused).
    float CooperationRate[kGenerationLimit + 1] = {};
    int16_t TotalPopulation = 0;
    int16_t PeakPopulation = 0;
    int16_t GenerationCount = 0;
    int16_t CurrentGeneration = 0;
    int16_t PopulationStable = 0;
    /// Number of participants of the run these results belong to.
    int participantCount = 0;
    /// Full names of those participants (heads of the generations grid).
    std::vector<std::string> names;
    /// What the run was made of, so that it can be repeated: its random start (the seed, the draws
    /// taken before the run, the noise), the payoffs, the meeting length and the participants.
    RunStart start;
    PayoffMatrix payoff;
    int16_t meetingLength = 0;
    std::vector<StrategyRecord> participants;
};

/// The two strategies of the confrontation view and the memory of its double-clicks.
struct ConfrontationState {
    StrategyRecord pair[2];
    int clicks = 0;
    int lastPosition = 0;        ///< 0-based list position chosen last (the first item at start)
    int secondToLastPosition = 0;
    int alternation = 0;         ///< 2: the next double-click fills entry 1; otherwise entry 2
};

/// The ten curve colours at start-up, 0x00BBGGRR.
inline constexpr std::array<Colour, 10> kStartCurveColours = {
    0x00000000, 0x00FF0000, 0x00FF00FF, 0x000000FF, 0x00008800,
    0x00F88888, 0x00FFFF00, 0x0048FDF9, 0x00F898FA, 0x003098F5,
};

struct World {
    // Strategy model.
    std::vector<StrategyRecord> StrategyTable;  ///< at most kStrategyCapacity entries
    std::vector<StrategyRecord> Selection;      ///< at most kSelectionCapacity participants
    MoveHistory History;
    PlayerStateTable PlayerState;
    double LastPunishment = 0;

    // Parameters.
    PayoffMatrix Payoff;
    int16_t MeetingLength = 100;
    RandomMeetingSettings RandomMeeting;
    int16_t RandomOrigin = 1;
    int16_t GenerationLimit = kGenerationLimit;
    /// Probability 0..1 that a player's C or D is changed into the other letter at each move.
    /// 0 (start-up) plays every move as intended and draws nothing for it.
    double Noise = 0;
    std::array<Colour, 10> CurveColours = kStartCurveColours;

    // Results.
    bool ResultsValid = false;
    RunResults Run;

    // Views.
    ConfrontationState Confrontation;
    /// 0-based participant index handed to the population dialog; -1 before any double-click.
    int populationIndex = -1;

    Random Rng;
    /// The noise stream: seeded from one draw of Rng at the start of each run and confrontation
    /// while Noise > 0; two draws per move, player 1's then player 2's.
    Mt19937 NoiseStream;

    int StrategyCount() const { return static_cast<int>(StrategyTable.size()); }
    int SelectionCount() const { return static_cast<int>(Selection.size()); }
};

}  // namespace duello
