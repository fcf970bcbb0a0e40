#include "forms/parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/text_number.h"

namespace duello {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool ClassicalConstraints(const PayoffMatrix& m) {
    return m.T > m.R && m.R > m.P && m.P > m.S && (static_cast<double>(m.T) + m.S) / 2.0 < m.R;
}

bool StoreMatrix(World& w, Ui& ui, const MatrixTexts& texts) {
    for (const std::string* text : {&texts.R, &texts.S, &texts.T, &texts.P}) {
        if (!StartsWithNumber(*text)) {
            ui.Message(Quoted(*text) + " is not a number: type a number in each box of the matrix.");
            return false;
        }
    }
    // The whole parts are tested before they are narrowed to 16 bits.
    double whole[4];
    double largest = 0;
    const std::string* boxes[4] = {&texts.R, &texts.S, &texts.T, &texts.P};
    for (int i = 0; i < 4; ++i) {
        whole[i] = std::floor(NumberOf(*boxes[i]));
        largest = std::max(largest, std::abs(whole[i]));
    }
    // A length below 1 cannot be stored; it must not let a payoff past 16 bits through.
    const long length = std::max<long>(w.MeetingLength, 1);
    if (std::string refusal = ScoreOverflowRefusal(length, largest); !refusal.empty()) {
        ui.Message(refusal);
        return false;
    }
    PayoffMatrix m;
    m.R = static_cast<int16_t>(whole[0]);
    m.S = static_cast<int16_t>(whole[1]);
    m.T = static_cast<int16_t>(whole[2]);
    m.P = static_cast<int16_t>(whole[3]);
    w.ResultsValid = false;
    w.Payoff = m;
    return true;
}

void WarnUnclassicalMatrix(const World& w, Ui& ui) {
    if (!ClassicalConstraints(w.Payoff)) ui.Message(kNotClassicalMessage);
}

bool StoreMeetingLength(World& w, Ui& ui, const std::string& text) {
    const double whole = std::floor(NumberOf(text));
    if (!StartsWithNumber(text) || whole < 1 || whole > kMaxMeetingLength) {
        ui.Message("The meeting length must be a number from 1 to " + std::to_string(kMaxMeetingLength) + ".");
        return false;
    }
    const auto length = static_cast<int16_t>(whole);
    if (std::string refusal = ScoreOverflowRefusal(length, w.Payoff); !refusal.empty()) {
        ui.Message(refusal);
        return false;
    }
    w.MeetingLength = length;
    w.ResultsValid = false;
    return true;
}

bool StoreRandomOrigin(World& w, Ui& ui, const std::string& text) {
    const double whole = std::floor(NumberOf(text));
    if (!StartsWithNumber(text) || whole < -32768 || whole > 32767) {
        ui.Message("The random origin must be a number from -32768 to 32767.");
        return false;
    }
    w.RandomOrigin = static_cast<int16_t>(whole);
    if (w.RandomOrigin == 0) w.RandomOrigin = Random::ClockValue();
    w.ResultsValid = false;
    w.Rng.Seed(w.RandomOrigin);
    return true;
}

void ChooseRandomStrategies(World& w, bool random) { w.RandomMeeting.RandomStrategies = random; }

void ChooseRandomPopulations(World& w, bool random) { w.RandomMeeting.RandomPopulations = random; }

bool StoreRandomMeetingSettings(World& w, Ui& ui, const RandomMeetingTexts& texts) {
    const double maxStrat = NumberOf(texts.maxStrategies);
    const double minStrat = NumberOf(texts.minStrategies);
    const double maxPop = NumberOf(texts.maxPopulation);
    const double minPop = NumberOf(texts.minPopulation);
    const char* refusal = nullptr;
    if (maxStrat > kSelectionCapacity) refusal = "You can't select more than 35 strategies!";
    else if (minStrat < 3) refusal = "You can't select less than 3 strategies!";
    else if (minStrat > maxStrat) refusal = "Min Strategie value is greater than max value !";
    else if (maxPop > 2000) refusal = "Populations must be less or equal than 2000";
    else if (minPop < 1) refusal = kMinPopulationBelowOne;
    else if (minPop > maxPop) refusal = "Min Population value is greater than max value !";
    if (refusal) {
        ui.Message(refusal);
        return false;
    }
    RandomMeetingSettings& s = w.RandomMeeting;
    s.MaxStrategies = ToInt16Rounded(maxStrat);
    s.MinStrategies = ToInt16Rounded(minStrat);
    s.MaxPopulation = ToInt16Rounded(maxPop);
    s.MinPopulation = ToInt16Rounded(minPop);
    s.IncludeRandomLetter = texts.includeRandomLetter;
    return true;
}

bool StorePopulation(World& w, Ui& ui, int index, const std::string& text) {
    if (index < 0 || index >= w.SelectionCount()) {
        ui.Message("No participant is chosen: double-click a line of the selected strategies.");
        return false;
    }
    if (!StartsWithNumber(text)) {
        ui.Message(Quoted(text) + " is not a number: type the new population.");
        return false;
    }
    const double population = RoundHalfEven(NumberOf(text));
    if (population < 0) {
        ui.Message("A population cannot be below 0.");
        return false;
    }
    double total = population;
    for (int i = 0; i < w.SelectionCount(); ++i)
        if (i != index) total += w.Selection[static_cast<std::size_t>(i)].Population;
    if (total > kScoreLimit) {
        ui.Message("The populations of the selection would add up to " + PlainNumber(total) +
                   ", more than 32767: type a smaller population.");
        return false;
    }
    w.Selection[static_cast<std::size_t>(index)].Population = static_cast<int16_t>(population);
    return true;
}

}  // namespace duello
