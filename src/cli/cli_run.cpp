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

namespace {

// The folder of the running program, where default.def lies beside it; empty when unknown.
std::string ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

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
        std::vector<std::string> searchFolders;
        if (std::string folder = ProgramFolder(); !folder.empty()) searchFolders.push_back(folder);
        // A meeting read in part is refused: a script gets the whole meeting or nothing.
        if (EndsWithSeparator(o->meeting)) {
            ui.Message("Nothing was loaded from " + Utf8ToCp1252(o->meeting) + ": it names a folder.");
            exitCode = kRefused;
            return;
        }
        const OpenedMeeting meeting{ReadMeeting(o->meeting)};
        switch (CheckMeetingHead(ui, meeting.read)) {
            case MeetingHead::kFault: exitCode = kRefused; return;
            case MeetingHead::kEmptyComment:
                ui.Message("Nothing was loaded from " + Utf8ToCp1252(o->meeting) + ": its comment is empty.");
                exitCode = kRefused;
                return;
            case MeetingHead::kReady: break;
        }
        if (ReadMeetingParticipants(w, ui, meeting, searchFolders) != MeetingRead::kComplete) {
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
