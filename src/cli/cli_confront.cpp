// duello-cli confront: one meeting between two strategies, move by move, as the confrontation view plays it.
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/cli.h"
#include "cli/numbers.h"
#include "model/strategy_table.h"
#include "sim/confrontation.h"

namespace duello::cli {

void AddConfront(CLI::App& app, Streams io, int& exitCode) {
    struct Options {
        std::string def, first, second, matrix;
        std::string length = "30";
        int seed = 0;
        bool seeded = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("confront", "Play one meeting and print every move and both totals");
    cmd->add_option("--def", options->def, "Definition file holding the strategies")->required();
    cmd->add_option("--first", options->first, "Name of player 1")->required();
    cmd->add_option("--second", options->second, "Name of player 2")->required();
    cmd->add_option("--length", options->length, "Number of moves (1 to 1000)")
        ->transform(DecimalText())
        ->type_name("INT")
        ->capture_default_str();
    cmd->add_option("--matrix", options->matrix, "Payoffs R,S,T,P");
    auto* seed = cmd->add_option("--seed", options->seed, "Seed of the random generator")->transform(Decimal(-32768, 32767));
    cmd->callback([options, seed, io, &exitCode] {
        StreamUi ui(io.err);
        World w;
        if (*seed) w.Rng.Seed(static_cast<int16_t>(options->seed));
        else w.Rng.SeedFromClock();
        if (!options->matrix.empty() && !ParseMatrix(options->matrix, w.Payoff)) {
            ui.Message("--matrix needs four whole numbers R,S,T,P, for example 3,0,5,1");
            exitCode = kUsage;
            return;
        }
        if (!LoadDefinitions(w, ui, options->def)) {
            exitCode = kRefused;
            return;
        }
        const std::optional<std::string> names[2] = {FromArgument(ui, options->first, "--first"),
                                                     FromArgument(ui, options->second, "--second")};
        if (!names[0] || !names[1]) {
            exitCode = kRefused;
            return;
        }
        for (int p = 0; p < 2; ++p) {
            const int i = FindByName(w.StrategyTable, *names[p]);
            if (i < 0) {
                ui.Message("Strategie " + *names[p] + " not found!");
                exitCode = kRefused;
                return;
            }
            w.Confrontation.pair[p] = w.StrategyTable[static_cast<std::size_t>(i)];
        }
        auto length = ConfrontationLength(ui, options->length);
        if (!length) {
            exitCode = kRefused;
            return;
        }
        auto result = PlayConfrontation(w, ui, *length);
        if (!result) {
            exitCode = kRefused;
            return;
        }
        auto letters = [](const std::string& moves) {
            std::string s;
            for (char c : moves)
                if (c) s += c;
            return s;
        };
        io.out << ToOutput(letters(result->moves1)) << '\n'
               << ToOutput(letters(result->moves2)) << '\n'
               << "TOTAL " << result->total1 << ' ' << result->total2 << '\n';
        exitCode = kOk;
    });
}

}  // namespace duello::cli
