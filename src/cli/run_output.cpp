#include "cli/run_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "cli/cli.h"
#include "model/encoding.h"
#include "sim/run_simulation.h"

namespace duello::cli {

bool ParseFormat(const std::string& text, Format& format) {
    if (text == "text") format = Format::kText;
    else if (text == "json") format = Format::kJson;
    else return false;
    return true;
}

std::string ShortestFloatText(float value) {
    char buffer[32];
    std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    if (text.find_first_of(".e") == std::string::npos && std::isfinite(value)) text += ".0";
    return text;
}

namespace {

// The JSON writer prints a double in a form that reads back to the same double, not always the
// shortest one, and a float widened to a double in all its digits. The rates are therefore written
// as placeholders 0 and each placeholder is then replaced by the float's own shortest text. The key
// line cannot occur inside a string: the writer escapes every line break there.
void WriteRates(std::string& text, const std::vector<float>& rates) {
    const std::string key = "\n  \"cooperationRate\": [";
    const std::string placeholder = "\n    0";
    std::size_t at = text.find(key);
    if (at == std::string::npos) return;
    at += key.size();
    for (float rate : rates) {
        at = text.find(placeholder, at) + placeholder.size() - 1;
        const std::string value = ShortestFloatText(rate);
        text.replace(at, 1, value);
        at += value.size();
    }
}

}  // namespace

void PrintRun(World& w, std::ostream& out, Format format, const RunStart& start) {
    const RunResults& r = w.Run;
    const int n = r.participantCount;
    const std::string ranking = RankingText(w);
    if (format == Format::kText) {
        out << ToOutput(r.ScoreMatrixText) << '\n' << ToOutput(ranking) << '\n';
        for (int g = 0; g < r.GenerationCount; ++g) {
            out << g;
            for (int i = 0; i < n; ++i) out << '\t' << r.PopulationHistory[i][g];
            out << '\n';
        }
        return;
    }
    using json = nlohmann::ordered_json;
    json j;
    j["names"] = json::array();
    for (const auto& name : r.names) j["names"].push_back(Cp1252ToUtf8(name));
    j["meetingLength"] = w.MeetingLength;
    j["payoff"] = {{"R", w.Payoff.R}, {"S", w.Payoff.S}, {"T", w.Payoff.T}, {"P", w.Payoff.P}};
    json scores = json::array(), cooperations = json::array(), totals = json::array();
    for (int i = 0; i < n; ++i) {
        json row = json::array(), coop = json::array();
        for (int k = 0; k < n; ++k) {
            row.push_back(r.ScoreTable[i][k]);
            coop.push_back(static_cast<int>(r.CooperationTable[i][k]));
        }
        scores.push_back(row);
        cooperations.push_back(coop);
        totals.push_back(static_cast<long long>(r.RunStats.TournamentTotal[i]));
    }
    j["scores"] = scores;
    j["cooperations"] = cooperations;
    j["totals"] = totals;
    j["ranking"] = MarkRankingOrder(w);
    j["generationCount"] = r.GenerationCount;
    json populations = json::array(), rates = json::array();
    std::vector<float> rateValues;
    for (int g = 0; g < r.GenerationCount; ++g) {
        json row = json::array();
        for (int i = 0; i < n; ++i) row.push_back(r.PopulationHistory[i][g]);
        populations.push_back(row);
        if (g >= 1) {
            rates.push_back(0);
            rateValues.push_back(r.CooperationRate[g]);
        }
    }
    j["populations"] = populations;
    j["cooperationRate"] = rates;
    j["scoreMatrixText"] = Cp1252ToUtf8(r.ScoreMatrixText);
    j["rankingText"] = Cp1252ToUtf8(ranking);
    j["seed"] = start.seed;
    j["skip"] = start.skip;
    j["noise"] = start.noise;
    std::string text = j.dump(2);
    WriteRates(text, rateValues);
    out << text << '\n';
}

}  // namespace duello::cli
