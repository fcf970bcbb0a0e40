// duello-cli run: loads a meeting file as "load meeting" does (without its question) and runs it.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "files/meeting_file.h"
#include "model/encoding.h"

namespace duello::cli {

int RunMeetingFile(const MeetingOptions& o, Streams io) {
    StreamUi ui(io.err);
    World w;
    if (auto code = StartUp(w, ui, o.start, false)) return *code;
    std::vector<std::string> searchFolders;
    if (std::string folder = ProgramFolder(); !folder.empty()) searchFolders.push_back(folder);
    // A meeting read in part is refused: a script gets the whole meeting or nothing.
    if (EndsWithSeparator(o.meeting)) {
        ui.Message("Nothing was loaded from " + Utf8ToCp1252(o.meeting) + ": it names a folder.");
        return kRefused;
    }
    const OpenedMeeting meeting{ReadMeeting(o.meeting)};
    switch (CheckMeetingHead(ui, meeting.read)) {
        case MeetingHead::kFault: return kRefused;
        case MeetingHead::kEmptyComment:
            ui.Message("Nothing was loaded from " + Utf8ToCp1252(o.meeting) + ": its comment is empty.");
            return kRefused;
        case MeetingHead::kReady: break;
    }
    if (ReadMeetingParticipants(w, ui, meeting, searchFolders) != MeetingRead::kComplete) return kRefused;
    return RunAndPrint(w, ui, o.start, o.format, io);
}

void AddRun(CLI::App& app, Streams io, int& exitCode) {
    auto o = std::make_shared<MeetingOptions>();
    CLI::App* cmd = app.add_subcommand("run", "Load a meeting file and run its tournament and evolution");
    cmd->add_option("meeting", o->meeting, "Meeting file (.met)")->required();
    AddStartOptions(cmd, o->start, {.definitions = false, .matrix = false});
    cmd->add_option("--format", o->format, "Output: text or json")->check(CLI::IsMember({"text", "json"}))->capture_default_str();
    cmd->callback([o, io, &exitCode] { exitCode = RunMeetingFile(*o, io); });
}

}  // namespace duello::cli
