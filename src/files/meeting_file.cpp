#include "files/meeting_file.h"

#include <filesystem>
#include <system_error>

#include "files/definition_file.h"
#include "files/file_names.h"
#include "files/strategy_files.h"
#include "model/encoding.h"
#include "model/strategy_table.h"
#include "model/text_number.h"

namespace duello {

namespace fs = std::filesystem;

namespace {

// A path as a message shows it (messages are Windows-1252).
std::string Shown(const std::string& path) { return Utf8ToCp1252(path); }

// The rounded value of a number line when it lies within [low, high].
std::optional<int16_t> NumberWithin(const std::string& line, double low, double high) {
    const double value = RoundHalfEven(NumberOf(line));
    if (!(value >= low && value <= high)) return std::nullopt;
    return static_cast<int16_t>(value);
}

// Moves past the name line of the strategy called name: only name lines count, so a comment or a
// definition line that happens to equal the name is not taken for it. False when there is none.
bool FindStrategy(LineReader& in, const std::string& name) {
    std::string line, ignored;
    if (!in.Next(line) || !in.Next(line) || !ReadCommentBlock(in, ignored, "")) return false;  // header block
    while (in.Next(line)) {
        if (line == name) return true;
        if (!in.Next(ignored) || !in.Next(ignored) || !in.Next(ignored) || !ReadCommentBlock(in, ignored, ""))
            return false;
    }
    return false;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

bool CanSaveMeeting(const World& w, Ui& ui) {
    bool unsaved = false;
    for (const auto& p : w.Selection) {
        if (p.SourceFile.empty()) {
            ui.Message(kNotSavedStrategies);
            unsaved = true;
            break;
        }
    }
    if (w.SelectionCount() < 2) {
        ui.Message("No meeting to save");
        return false;
    }
    return !unsaved;
}

std::vector<std::string> MeetingFileLines(const World& w, const std::string& comment) {
    std::vector<std::string> lines{kMeetingHeader, kCommentStart};
    for (auto& l : SplitLines(comment)) lines.push_back(std::move(l));
    lines.emplace_back(kCommentEnd);
    lines.push_back(std::to_string(w.MeetingLength));
    for (int16_t v : {w.Payoff.R, w.Payoff.S, w.Payoff.T, w.Payoff.P}) lines.push_back(std::to_string(v));
    for (const auto& p : w.Selection) {
        lines.push_back(p.Name);
        lines.push_back(p.SourceFile);
        lines.push_back(FileNumberText(p.Population));
    }
    return lines;
}

bool SaveMeeting(const World& w, Ui& ui, const std::string& folder, const std::string& typedName,
                 const std::string& comment, const SaveOptions& options) {
    for (const auto& p : w.Selection) {
        if (p.SourceFile.empty()) {
            ui.Message(kNotSavedStrategies);
            return false;
        }
    }
    const FileNameCheck name = MeetingFileName(typedName);
    if (!name.Accepted()) {
        ui.Message(name.refusal);
        return false;
    }
    if (std::string refusal = CommentRefusal(comment, "The comment of the meeting"); !refusal.empty()) {
        ui.Message(refusal);
        return false;
    }
    const std::string path = JoinPath(folder, Cp1252ToUtf8(name.name));
    if (SaveLines(path, MeetingFileLines(w, comment), options)) {
        ui.Message("The file " + Shown(path) + " could not be written; nothing was changed.");
        return false;
    }
    return true;
}

std::optional<OpenedMeeting> OpenMeetingFile(Ui& ui, const std::string& path, bool ask) {
    if (path.empty() || EndsWithSeparator(path)) return std::nullopt;
    auto opened = LineReader::Open(path);
    if (!opened) {
        ui.Message("The file " + Shown(path) + " cannot be read.");
        return std::nullopt;
    }
    OpenedMeeting m;
    m.path = path;
    m.rest = std::move(*opened);
    LineReader& in = m.rest;
    if (in.Empty()) {
        ui.Message("This file is empty !");
        return std::nullopt;
    }
    std::string line;
    in.Next(line);
    if (line != kMeetingHeader) {
        ui.Message("This is'nt a meeting file type");
        return std::nullopt;
    }
    in.Next(line);  // "begining of comment:"
    if (!ReadCommentBlock(in, m.comment, "\r")) {
        ui.Message("The file " + Shown(path) + " ends inside its comment; nothing was loaded.");
        return std::nullopt;
    }
    if (m.comment.empty()) return std::nullopt;

    // The parameters are checked before anything is replaced, so that a file the system cannot
    // run leaves the strategies in memory as they are.
    static const char* const kNames[5] = {"meeting length", "payoff R", "payoff S", "payoff T", "payoff P"};
    int16_t values[5];
    for (int k = 0; k < 5; ++k) {
        if (!in.Next(line)) {
            ui.Message("The file " + Shown(path) +
                       " ends inside its five meeting parameters (meeting length, R, S, T, P); nothing was loaded.");
            return std::nullopt;
        }
        auto value = k == 0 ? NumberWithin(line, 1, kMaxMeetingLength) : NumberWithin(line, -32768, 32767);
        if (!value) {
            ui.Message("The " + std::string(kNames[k]) + " \"" + line + "\" of the file " + Shown(path) +
                       (k == 0 ? " must lie between 1 and 1000 moves" : " must lie between -32768 and 32767") +
                       "; nothing was loaded.");
            return std::nullopt;
        }
        values[k] = *value;
    }
    m.meetingLength = values[0];
    m.payoff = PayoffMatrix{values[1], values[2], values[3], values[4]};

    if (ask && !ui.Ask(m.comment + "\r\r\rDo you want to read this meeting ?", "Confirm")) return std::nullopt;
    return m;
}

std::string DefinitionFilePath(const std::string& written, const std::string& meetingPath,
                               const std::vector<std::string>& searchFolders) {
    const fs::path name(written);
    if (written.empty() || name.is_absolute()) return written;
    std::vector<fs::path> candidates{fs::path(meetingPath).parent_path() / name, name};
    for (const auto& folder : searchFolders) candidates.push_back(fs::path(folder) / name);
    for (const auto& c : candidates)
        if (IsFile(c)) return c.string();
    return written;
}

MeetingRead ReadMeetingParticipants(World& w, Ui& ui, OpenedMeeting& m, const std::vector<std::string>& searchFolders) {
    w.ResultsValid = false;
    w.StrategyTable.clear();
    w.Selection.clear();
    w.MeetingLength = m.meetingLength;
    w.Payoff = m.payoff;

    const std::string kept = "; the participants before it were loaded.";
    LineReader& in = m.rest;
    while (!in.AtEnd() && !in.OnlyBlankLinesLeft()) {
        if (w.SelectionCount() == kSelectionCapacity) {
            ui.Message("The meeting holds more than " + std::to_string(kSelectionCapacity) +
                       " participants: only the first " + std::to_string(kSelectionCapacity) + " were loaded.");
            return MeetingRead::kPartial;
        }
        StrategyRecord r;
        std::string written, population;
        in.Next(r.Name);
        if (!in.Next(written) || !in.Next(population)) {
            ui.Message("The file " + Shown(m.path) + " ends inside the lines of the participant " + r.Name + kept);
            return MeetingRead::kPartial;
        }
        const auto value = NumberWithin(population, 0, 32767);
        if (!value) {
            ui.Message("The population \"" + population + "\" of the participant " + r.Name +
                       " must lie between 0 and 32767" + kept);
            return MeetingRead::kPartial;
        }
        r.Population = *value;

        const std::string path = DefinitionFilePath(written, m.path, searchFolders);
        auto definitions = LineReader::Open(path);
        if (!definitions) {
            ui.Message("The definition file " + Shown(written) + " of the participant " + r.Name + " cannot be read" + kept);
            return MeetingRead::kPartial;
        }
        if (!FindStrategy(*definitions, r.Name)) {
            ui.Message("Strategie " + r.Name + " not found!");
            return MeetingRead::kPartial;
        }
        std::string family, marker;
        if (!definitions->Next(family) || !definitions->Next(r.Definition) || !definitions->Next(marker) ||
            !ReadCommentBlock(*definitions, r.Comment, "\r")) {
            ui.Message("The definition file " + Shown(written) + " ends inside the strategy " + r.Name + kept);
            return MeetingRead::kPartial;
        }
        r.Family = ToInt16Rounded(NumberOf(family));
        r.SourceFile = path == written ? written : fs::absolute(path).lexically_normal().string();
        w.Selection.push_back(r);
        AppendStrategy(w, r);  // the table holds more than a selection
    }
    return MeetingRead::kComplete;
}

MeetingLoad LoadMeetingFile(World& w, Ui& ui, const std::string& path, bool ask,
                            const std::vector<std::string>& searchFolders) {
    auto opened = OpenMeetingFile(ui, path, ask);
    if (!opened) return MeetingLoad::kNotLoaded;
    return ReadMeetingParticipants(w, ui, *opened, searchFolders) == MeetingRead::kComplete ? MeetingLoad::kLoaded
                                                                                             : MeetingLoad::kPartlyLoaded;
}

}  // namespace duello
