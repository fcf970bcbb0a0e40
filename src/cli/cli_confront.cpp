// duello-cli confront: one meeting between two strategies, move by move, as the confrontation view plays it.
#include <CLI/CLI.hpp>
#include <cctype>
#include <ostream>

#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/numbers.h"
#include "forms/confrontation.h"
#include "model/strategy_table.h"

namespace duello::cli {

namespace {

// The letters of the moves played (empty moves left out), a move changed by noise in lower case.
std::string Letters(const std::string& moves, const std::vector<bool>& changed) {
    std::string s;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const char c = moves[k];
        if (!c) continue;
        s += k < changed.size() && changed[k] ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    return s;
}

}  // namespace

int RunConfront(const ConfrontOptions& o, Streams io) {
    StreamUi ui(io.err);
    World w;
    if (auto code = StartUp(w, ui, o.start)) return *code;
    const std::optional<std::string> names[2] = {FromArgument(ui, o.first, "--first"),
                                                 FromArgument(ui, o.second, "--second")};
    if (!names[0] || !names[1]) return kRefused;
    for (int p = 0; p < 2; ++p) {
        const int i = FindByName(w.StrategyTable, *names[p]);
        if (i < 0) {
            ui.Message(NotFound(*names[p]));
            return kRefused;
        }
        w.Confrontation.pair[p] = w.StrategyTable[static_cast<std::size_t>(i)];
    }
    const auto length = ConfrontationLength(ui, o.length);
    if (!length) return kRefused;
    const auto result = PlayConfrontation(w, ui, *length);
    ReportClockSeed(w, ui, o.start);
    if (!result) return kRefused;
    io.out << ToOutput(Letters(result->moves1, result->changed1)) << '\n'
           << ToOutput(Letters(result->moves2, result->changed2)) << '\n'
           << "TOTAL " << result->total1 << ' ' << result->total2 << '\n';
    return kOk;
}

void AddConfront(CLI::App& app, Streams io, int& exitCode) {
    auto o = std::make_shared<ConfrontOptions>();
    CLI::App* cmd = app.add_subcommand("confront", "Play one meeting and print every move and both totals");
    cmd->add_option("--first", o->first, "Name of player 1")->required();
    cmd->add_option("--second", o->second, "Name of player 2")->required();
    cmd->add_option("--length", o->length, "Number of moves (1 to 1000)")
        ->transform(DecimalText())
        ->type_name("INT")
        ->capture_default_str();
    AddStartOptions(cmd, o->start);
    cmd->footer("A move changed by noise is printed in lower case.");
    cmd->callback([o, io, &exitCode] { exitCode = RunConfront(*o, io); });
}

}  // namespace duello::cli
