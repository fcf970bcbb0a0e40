#include "sim/result_tables.h"

#include "model/encoding.h"
#include "model/text_number.h"
#include "sim/run_simulation.h"

namespace duello {

namespace {

constexpr const char* kEnd = "\r\n";

std::string Name(const World& w, int i) { return CsvField(Cp1252ToUtf8(w.Run.names[static_cast<std::size_t>(i)])); }

int Participants(const World& w) { return std::min<int>(w.Run.participantCount, static_cast<int>(w.Run.names.size())); }

}  // namespace

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string GenerationsCsv(const World& w) {
    const int n = Participants(w);
    std::string csv = "Generation";
    for (int i = 0; i < n; ++i) csv += "," + Name(w, i);
    csv += kEnd;
    for (int g = 0; g < w.Run.GenerationCount; ++g) {
        csv += std::to_string(g);
        for (int i = 0; i < n; ++i) csv += "," + std::to_string(w.Run.PopulationHistory[i][g]);
        csv += kEnd;
    }
    return csv;
}

std::string ScoreMatrixCsv(const World& w) {
    const int n = Participants(w);
    std::string csv = "Strategy";
    for (int j = 0; j < n; ++j) csv += "," + Name(w, j);
    csv += kEnd;
    for (int i = 0; i < n; ++i) {
        csv += Name(w, i);
        for (int j = 0; j < n; ++j) csv += "," + std::to_string(w.Run.ScoreTable[i][j]);
        csv += kEnd;
    }
    return csv;
}

std::string RankingCsv(World& w) {
    std::string csv = std::string("Rank,Strategy,Total") + kEnd;
    int rank = 0;
    for (int i : MarkRankingOrder(w)) {
        if (i >= Participants(w)) continue;
        csv += std::to_string(++rank) + "," + Name(w, i) + "," + PlainNumber(w.Run.RunStats.TournamentTotal[i]) + kEnd;
    }
    return csv;
}

}  // namespace duello
