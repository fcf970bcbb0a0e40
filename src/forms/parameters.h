// The checks and the storing behind the parameter dialogs: payoff matrix, meeting length, random
// origin, random-meeting settings and the population of one participant.
#pragma once

#include <string>

#include "model/world.h"
#include "port/ui.h"
#include "sim/score_limit.h"

namespace duello {

inline constexpr const char* kNotClassicalMessage = "You don't use classical constraints !";

/// Texts of the four boxes of the matrix dialog.
struct MatrixTexts {
    std::string R, S, T, P;
};

/// T > R > P > S and (T + S) / 2 < R (the mean compared in floating point).
bool ClassicalConstraints(const PayoffMatrix& m);

/// OK of the matrix dialog: R, S, T, P take the whole parts of the texts and ResultsValid is
/// cleared. Refused, after a message and with nothing stored, when a text is not a number or a
/// meeting of MeetingLength moves could score more than 32767.
bool StoreMatrix(World& w, Ui& ui, const MatrixTexts& texts);

/// After the matrix dialog has closed: the warning for a matrix outside the classical constraints.
void WarnUnclassicalMatrix(const World& w, Ui& ui);

/// OK of the meeting-length dialog: MeetingLength takes the whole part of the text and ResultsValid
/// is cleared. Refused after a message when the text is not a number, when the length lies outside
/// 1..1000, or when a meeting that long could score more than 32767 with the current matrix.
bool StoreMeetingLength(World& w, Ui& ui, const std::string& text);

/// OK of the random-origin dialog: RandomOrigin takes the whole part of the text (0 is replaced by
/// a value of the clock), ResultsValid is cleared and the generator is reseeded with RandomOrigin.
/// Refused after a message when the text is not a number or its whole part is not 16-bit.
bool StoreRandomOrigin(World& w, Ui& ui, const std::string& text);

/// The option buttons of the random-meeting dialog, stored at their click: random strategies
/// (or those of the table), random populations (or the records' own).
void ChooseRandomStrategies(World& w, bool random);
void ChooseRandomPopulations(World& w, bool random);

/// Texts and check box of the random-meeting dialog (its option buttons store at their click).
struct RandomMeetingTexts {
    std::string maxStrategies, minStrategies, maxPopulation, minPopulation;
    bool includeRandomLetter = false;
};

inline constexpr const char* kMinPopulationBelowOne = "Min Population value must be at least 1 !";

/// OK of the random-meeting dialog: the checks in their order on the numbers of the boxes (a text
/// that is not a number counts as 0); the first that fails shows its message and nothing is
/// stored. Otherwise the four limits take the rounded values and IncludeRandomLetter the check box.
/// ResultsValid is left alone.
bool StoreRandomMeetingSettings(World& w, Ui& ui, const RandomMeetingTexts& texts);

/// OK of the population dialog: participant index (0-based) takes the rounded number of the text.
/// Refused after a message when index designates no participant, when the text is not a number,
/// when the population is below 0 or when it takes the selection's total above 32767.
/// ResultsValid is left alone.
bool StorePopulation(World& w, Ui& ui, int index, const std::string& text);

}  // namespace duello
