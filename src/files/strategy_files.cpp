/*
 * Loads definition files into the world and saves its strategy table to one. Both loads go through
 * ReadDefinitionFile and differ in the arguments they give it. A save passes the name check, the
 * comment checks and the write in turn; each can end it with a message before memory is touched.
 */
#include "files/strategy_files.h"

#include "files/definition_file.h"
#include "files/file_names.h"
#include "model/encoding.h"

namespace duello {

void AddStrategies(World& w, Ui& ui, const std::string& folder, const std::string& fileName) {
    if (fileName.empty()) return;
    ReadDefinitionFile(w, ui, JoinPath(folder, fileName), "", true, true);
}

void ReplaceStrategies(World& w, Ui& ui, const std::string& folder, const std::string& fileName) {
    // An empty name skips only the reading; the resets below still happen.
    if (!fileName.empty()) ReadDefinitionFile(w, ui, JoinPath(folder, fileName), fileName, false, true);
    w.MeetingLength = 1000;
    w.Payoff = PayoffMatrix{3, 0, 5, 1};
    // The parameters of the results on screen may just have changed.
    w.ResultsValid = false;
}

std::string CommentRefusal(const std::string& comment, const std::string& whose) {
    if (!CommentEndsBlock(comment)) return {};
    return whose + " holds a line \"" + kCommentEnd +
           "\", which would end it early when the file is read back: change that line, nothing was saved.";
}

bool SaveStrategies(World& w, Ui& ui, const std::string& folder, const std::string& typedName,
                    const std::string& comment, const SaveOptions& options) {
    const FileNameCheck name = DefinitionFileName(typedName);
    if (!name.Accepted()) {
        ui.Message(name.refusal);
        return false;
    }
    std::string refusal = CommentRefusal(comment, "The comment of the file");
    // Stops at the first refusal, so one message is shown, and the file's own comment is reported
    // ahead of a strategy's.
    for (std::size_t i = 0; refusal.empty() && i < w.StrategyTable.size(); ++i)
        refusal = CommentRefusal(w.StrategyTable[i].Comment, "The comment of the strategy " + w.StrategyTable[i].Name);
    if (!refusal.empty()) {
        ui.Message(refusal);
        return false;
    }
    const std::string path = JoinPath(folder, Cp1252ToUtf8(name.name));
    // The save's own text: it could not be written, or another program holds the file.
    if (auto error = WriteDefinitionFile(path, comment, w.StrategyTable, options)) {
        ui.Message(*error);
        return false;
    }
    // Reached only once the file is written, so a failed save leaves the old paths in place.
    // Participants carry their own SourceFile and are matched by name; one whose name is not in
    // the table keeps the path it had.
    for (auto& s : w.StrategyTable) {
        s.SourceFile = path;
        for (auto& p : w.Selection)
            if (p.Name == s.Name) p.SourceFile = path;
    }
    return true;
}

}  // namespace duello
