#include "sim/sweep_output.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "sim/result_tables.h"

namespace duello {

std::string ShortestText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::string ShortestText(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

namespace {

constexpr const char* kEnd = "\r\n";

template <typename List, typename Text>
std::string Joined(const List& list, Text text) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += text(list[i]);
    }
    return out;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string RecordCsvHeader() {
    return std::string("noise,seed,names,initialPopulations,finalPopulations,generationCount,finalCooperationRate,") +
           "totals,winner,tied" + kEnd;
}

std::string RecordCsvRow(const SweepRecord& r) {
    auto number = [](auto v) { return std::to_string(v); };
    auto name = [](const std::string& s) { return s; };
    std::string row = ShortestText(r.noise) + ',' + std::to_string(r.seed) + ',';
    row += CsvField(Joined(r.names, name)) + ',';
    row += Joined(r.initialPopulations, number) + ',' + Joined(r.finalPopulations, number) + ',';
    row += std::to_string(r.generationCount) + ',' + ShortestText(r.finalCooperationRate) + ',';
    row += Joined(r.totals, number) + ',';
    row += (r.hasWinner ? CsvField(r.winner) : std::string()) + ',';
    row += CsvField(Joined(r.tied, name));
    return row + kEnd;
}

std::string SummaryCsv(const SweepSummary& summary) {
    std::string out = std::string("noise,name,runs,wins,ties,winFrequency,wilsonLow,wilsonHigh,meanFinalShare,") +
                      "sdFinalShare,meanFinalCooperationRate" + kEnd;
    for (const auto& level : summary.levels) {
        for (const auto& s : level.strategies) {
            const Interval wilson = s.Wilson();
            out += ShortestText(level.noise) + ',' + CsvField(s.name) + ',' + std::to_string(s.runs) + ',' +
                   std::to_string(s.wins) + ',' + std::to_string(s.ties) + ',' + ShortestText(s.WinFrequency()) + ',' +
                   ShortestText(wilson.low) + ',' + ShortestText(wilson.high) + ',' + ShortestText(s.MeanFinalShare()) +
                   ',' + ShortestText(s.SdFinalShare()) + ',' + ShortestText(level.MeanFinalCooperationRate()) + kEnd;
        }
    }
    return out;
}

std::string SummaryText(const SweepSummary& summary) {
    std::string out;
    for (std::size_t l = 0; l < summary.levels.size(); ++l) {
        const auto& level = summary.levels[l];
        if (l) out += '\n';
        out += "Noise " + ShortestText(level.noise) + ": " + std::to_string(level.runs) +
               (level.runs == 1 ? " run" : " runs") + ", mean final cooperation rate " +
               Fixed(level.MeanFinalCooperationRate(), 2) + " %\n";
        std::size_t nameWidth = 8;
        for (const auto& s : level.strategies) nameWidth = std::max(nameWidth, s.name.size());
        out += PadRight("Strategy", nameWidth) + "    Runs    Wins    Ties  Win freq.  Wilson 95 %      " +
               "Mean share  SD share\n";
        for (const auto& s : level.strategies) {
            const Interval wilson = s.Wilson();
            out += PadRight(s.name, nameWidth) + PadLeft(std::to_string(s.runs), 8) +
                   PadLeft(std::to_string(s.wins), 8) + PadLeft(std::to_string(s.ties), 8) +
                   PadLeft(Fixed(s.WinFrequency(), 4), 11) + "  " + Fixed(wilson.low, 4) + " - " +
                   Fixed(wilson.high, 4) + PadLeft(Fixed(s.MeanFinalShare(), 4), 12) +
                   PadLeft(Fixed(s.SdFinalShare(), 4), 10) + '\n';
        }
    }
    return out;
}

}  // namespace duello
