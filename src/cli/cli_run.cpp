// duello-cli run: loads a meeting file as "load meeting" does (without its question) and runs it.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "cli/cli.h"
#include "cli/numbers.h"
#include "cli/run_output.h"
#include "files/meeting_file.h"
#include "model/encoding.h"
#include "sim/run_simulation.h"

namespace duello::cli {


void AddRun(CLI::App& app, Streams io, int& exitCode) {
    struct Options {
        std::string meeting, format = "text";
        int seed = 0;
    };
    auto o = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("run", "Load a meeting file and run its tournament and evolution");
    cmd->add_option("meeting", o->meeting, "Meeting file (.met)")->required();
    auto* seed = cmd->add_option("--seed", o->seed, "Seed of the random generator")->transform(Decimal(-32768, 32767));
    cmd->add_option("--format", o->format, "Output: text or json")->check(CLI::IsMember({"text", "json"}))->capture_default_str();
    cmd->callback([o, seed, io, &exitCode] {
        StreamUi ui(io.err);
        World w;
        if (*seed) w.Rng.Seed(static_cast<int16_t>(o->seed));
        else w.Rng.SeedFromClock();
        if (!LoadWholeMeeting(w, ui, o->meeting)) {
            exitCode = kRefused;
            return;
        }
        if (!RunSimulation(w, ui)) {
            exitCode = kRefused;
            return;
        }
        Format format = Format::kText;
        ParseFormat(o->format, format);
        PrintRun(w, io.out, format);
        exitCode = kOk;
    });
}

}  // namespace duello::cli
