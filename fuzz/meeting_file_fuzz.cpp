// The meeting reader with the definition file it names: a meeting file and a definition file from
// the input are read as "load meeting" reads them; a meeting loaded whole is run, saved, reloaded
// and run again: the same participants (name, family, definition, comment, population), the same
// parameters and comment, and the same results.
//
// Input: the definition file first (a FuzzedDataProvider string ended by "\" and one more byte),
// then the meeting file. Every participant's definition file is f.def beside the meeting (a name
// left empty stays empty), so that no other file of the machine is read.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

#include "files/meeting_file.h"
#include "fuzz_input.h"
#include "model/world.h"
#include "port/ui.h"
#include "sim/run_simulation.h"

using namespace duello;

namespace {

// The folder's path again in a plain array, which static destructors leave alone, so that the
// folder can be removed when the fuzzer exits.
char gFolderAtExit[4096];

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(gFolderAtExit, ec);
}

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "duello_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data()) || pattern.size() >= sizeof gFolderAtExit) fuzz::Fail("no temporary folder");
        pattern.copy(gFolderAtExit, pattern.size());
        std::atexit(RemoveFolder);
        return pattern;
    }();
    return folder;
}

// Loads the meeting text as "load meeting" does, without the question; false unless loaded whole.
bool Load(World& w, const std::string& text, std::string& comment) {
    ScriptedUi ui;
    OpenedMeeting opened{ReadMeetingFromText(text, Folder() + "/m.met")};
    if (CheckMeetingHead(ui, opened.read) != MeetingHead::kReady) return false;
    for (auto& p : opened.read.participants)
        if (!p.definitionFile.empty()) p.definitionFile = "f.def";
    comment = opened.read.comment->text;
    return ReadMeetingParticipants(w, ui, opened) == MeetingRead::kComplete;
}

std::string Describe(const StrategyRecord& r) {
    return fuzz::Shown(r.Name) + " " + std::to_string(r.Family) + " " + fuzz::Shown(r.Definition) + " " +
           std::to_string(r.Population);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string definitions = in.ConsumeRandomLengthString(4096);
    const std::string meeting = in.ConsumeRemainingBytesAsString();
    std::ofstream(Folder() + "/f.def", std::ios::binary | std::ios::trunc) << definitions;

    World w;
    std::string comment;
    if (!Load(w, meeting, comment)) return 0;
    w.Rng.Seed(1);
    ScriptedUi ui;
    const bool ran = static_cast<bool>(RunSimulation(w, ui));

    const std::string saved = MeetingFileText(w, comment, Folder());
    World again;
    std::string commentAgain;
    fuzz::Check(Load(again, saved, commentAgain), "the saved meeting does not load: " + fuzz::Shown(saved));
    fuzz::Check(commentAgain == comment,
                "comment " + fuzz::Shown(comment) + " reloads as " + fuzz::Shown(commentAgain));
    fuzz::Check(again.MeetingLength == w.MeetingLength && again.Payoff.R == w.Payoff.R &&
                    again.Payoff.S == w.Payoff.S && again.Payoff.T == w.Payoff.T && again.Payoff.P == w.Payoff.P,
                "the parameters change on reload");
    fuzz::Check(again.SelectionCount() == w.SelectionCount(), "a different number of participants on reload");
    for (int i = 0; i < w.SelectionCount(); ++i) {
        const StrategyRecord &a = w.Selection[static_cast<std::size_t>(i)],
                             &b = again.Selection[static_cast<std::size_t>(i)];
        fuzz::Check(a.Name == b.Name && a.Family == b.Family && a.Definition == b.Definition &&
                        a.Comment == b.Comment && a.Population == b.Population,
                    "participant " + Describe(a) + " reloads as " + Describe(b));
    }
    again.Rng.Seed(1);
    const bool ranAgain = static_cast<bool>(RunSimulation(again, ui));
    fuzz::Check(ran == ranAgain, "the reloaded meeting runs differently");
    if (!ran) return 0;
    const RunResults &r = w.Run, &s = again.Run;
    fuzz::Check(r.trajectory.GenerationCount() == s.trajectory.GenerationCount(), "a different number of generations");
    fuzz::Check(r.tables.scores == s.tables.scores, "different scores");
    fuzz::Check(r.trajectory.populations == s.trajectory.populations, "different populations");
    return 0;
}
