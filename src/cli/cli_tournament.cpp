// duello-cli tournament and random-meeting: a run of a selection taken from a definition file, or
// of a random meeting composed as the "Random meeting" button does.
#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>
#include <ostream>

#include "cli/cli.h"
#include "cli/numbers.h"
#include "cli/run_output.h"
#include "model/strategy_table.h"
#include "model/text_number.h"
#include "sim/parameters.h"
#include "sim/random_meeting.h"
#include "sim/run_simulation.h"

namespace duello::cli {

namespace {

// Splits "MIN,MAX" into its two texts, each a decimal whole number (the dialog's checks judge the range).
bool SplitPair(const std::string& text, std::string& min, std::string& max) {
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    min = text.substr(0, comma);
    max = text.substr(comma + 1);
    return IsDecimalText(min) && IsDecimalText(max);
}

// Options shared by the commands that run and print a selection.
struct RunOptions {
    std::string def, matrix, format = "text";
    int seed = 0;
    CLI::Option* seedOption = nullptr;
};

void AddRunOptions(CLI::App* cmd, RunOptions& o) {
    cmd->add_option("--def", o.def, "Definition file holding the strategies")->required();
    o.seedOption = cmd->add_option("--seed", o.seed, "Seed of the random generator")->transform(Decimal(-32768, 32767));
    cmd->add_option("--format", o.format, "Output: text or json")->check(CLI::IsMember({"text", "json"}))->capture_default_str();
}

// The common start of a command: seed, matrix, table. Returns an exit code, or -1 to go on.
int Prepare(World& w, StreamUi& ui, const RunOptions& o, bool* complete = nullptr) {
    if (*o.seedOption) w.Rng.Seed(static_cast<int16_t>(o.seed));
    else w.Rng.SeedFromClock();
    if (!o.matrix.empty() && !ParseMatrix(o.matrix, w.Payoff)) {
        ui.Message("--matrix needs four whole numbers R,S,T,P, for example 3,0,5,1");
        return kUsage;
    }
    if (!LoadDefinitions(w, ui, o.def, complete)) return kRefused;
    return -1;
}

int RunAndPrint(World& w, StreamUi& ui, const RunOptions& o, std::ostream& out) {
    if (!RunSimulation(w, ui)) return kRefused;
    Format format = Format::kText;
    ParseFormat(o.format, format);
    PrintRun(w, out, format);
    return kOk;
}

}  // namespace

void AddTournament(CLI::App& app, Streams io, int& exitCode) {
    struct Options : RunOptions {
        std::string select;
        std::string length = "100";
    };
    auto o = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("tournament", "Run the tournament and the evolution of a selection");
    AddRunOptions(cmd, *o);
    cmd->add_option("--select", o->select, "NAME[:POP],... (default: every strategy of the file, population 100)");
    cmd->add_option("--length", o->length, "Moves per meeting (1 to 1000)")
        ->transform(DecimalText())
        ->type_name("INT")
        ->capture_default_str();
    cmd->add_option("--matrix", o->matrix, "Payoffs R,S,T,P");
    cmd->callback([o, io, &exitCode] {
        StreamUi ui(io.err);
        World w;
        bool complete = true;
        if (int code = Prepare(w, ui, *o, &complete); code >= 0) {
            exitCode = code;
            return;
        }
        // The length goes through the checks of the meeting-length dialog.
        if (!StoreMeetingLength(w, ui, o->length)) {
            exitCode = kRefused;
            return;
        }
        if (o->select.empty()) {
            // The whole file is the selection: a file read in part, or one holding more strategies
            // than a selection can, is refused rather than run on what happened to fit.
            if (!complete) {
                exitCode = kRefused;
                return;
            }
            for (int i = 0; i < w.StrategyCount(); ++i) {
                if (!CopyToSelection(w, i)) {
                    ui.Message("There are to many selected strategies");
                    exitCode = kRefused;
                    return;
                }
            }
        } else {
            // Names found among the strategies read are enough, even when the file was read in part.
            const std::optional<std::string> select = FromArgument(ui, o->select, "--select");
            if (!select) {
                exitCode = kRefused;
                return;
            }
            std::string item;
            std::istringstream list(*select);
            while (std::getline(list, item, ',')) {
                std::string name = item;
                int population = 100;
                const auto colon = item.rfind(':');
                if (colon != std::string::npos && StartsWithNumber(item.substr(colon + 1))) {
                    name = item.substr(0, colon);
                    const auto value = DecimalNumber(item.substr(colon + 1), 0, 32767);
                    if (!value) {
                        ui.Message("The population of " + name + " must be a whole number from 0 to 32767.");
                        exitCode = kRefused;
                        return;
                    }
                    population = static_cast<int>(*value);
                }
                const int i = FindByName(w.StrategyTable, name);
                if (i < 0) {
                    ui.Message("Strategie " + name + " not found!");
                    exitCode = kRefused;
                    return;
                }
                if (!CopyToSelection(w, i)) {
                    ui.Message("There are to many selected strategies");
                    exitCode = kRefused;
                    return;
                }
                w.Selection.back().Population = static_cast<int16_t>(population);
            }
        }
        exitCode = RunAndPrint(w, ui, *o, io.out);
    });
}

void AddRandomMeeting(CLI::App& app, Streams io, int& exitCode) {
    struct Options : RunOptions {
        bool randomStrategies = false, randomPopulations = false, includeRandom = false;
        std::string strategies, populations;
    };
    auto o = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("random-meeting", "Compose a random meeting as the \"Random meeting\" button does and run it");
    AddRunOptions(cmd, *o);
    cmd->add_flag("--random-strategies", o->randomStrategies, "Invent new random strategies");
    cmd->add_flag("--random-populations", o->randomPopulations, "Draw the populations");
    cmd->add_flag("--include-random", o->includeRandom, "Random letters may be R in invented definitions");
    cmd->add_option("--strategies", o->strategies, "MIN,MAX number of strategies (default 3,5)");
    cmd->add_option("--populations", o->populations, "MIN,MAX population (default 50,200)");
    cmd->callback([o, io, &exitCode] {
        StreamUi ui(io.err);
        World w;
        if (int code = Prepare(w, ui, *o); code >= 0) {
            exitCode = code;
            return;
        }
        RandomMeetingSettings& s = w.RandomMeeting;
        s.RandomStrategies = o->randomStrategies;
        s.RandomPopulations = o->randomPopulations;
        // The limits go through the checks of the random-meeting parameters dialog.
        RandomMeetingTexts texts{std::to_string(s.MaxStrategies), std::to_string(s.MinStrategies),
                                 std::to_string(s.MaxPopulation), std::to_string(s.MinPopulation), o->includeRandom};
        if ((!o->strategies.empty() && !SplitPair(o->strategies, texts.minStrategies, texts.maxStrategies)) ||
            (!o->populations.empty() && !SplitPair(o->populations, texts.minPopulation, texts.maxPopulation))) {
            ui.Message("--strategies and --populations take two numbers MIN,MAX");
            exitCode = kUsage;
            return;
        }
        if (!StoreRandomMeetingSettings(w, ui, texts)) {
            exitCode = kRefused;
            return;
        }
        if (!ComposeRandomMeeting(w, ui)) {
            exitCode = kRefused;
            return;
        }
        exitCode = RunAndPrint(w, ui, *o, io.out);
    });
}

}  // namespace duello::cli
