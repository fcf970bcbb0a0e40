#include "files/definition_file.h"

#include "model/strategy_table.h"
#include "model/text_number.h"

namespace duello {

bool ReadCommentBlock(LineReader& in, std::string& comment, const char* separator) {
    std::string line;
    while (in.Next(line)) {
        if (line == kCommentEnd) return true;
        comment += separator;
        comment += line;
    }
    return false;
}

namespace {

bool IsDuplicate(const World& w, const StrategyRecord& r) {
    for (const auto& e : w.StrategyTable)
        if (e.Definition == r.Definition || e.Name == r.Name) return true;
    return false;
}

}  // namespace

void ReadDefinitionFile(World& w, Ui& ui, const std::string& path, const std::string& sourceName,
                        bool append, bool ask) {
    if (EndsWithSeparator(path)) return;
    auto opened = LineReader::Open(path);
    if (!opened) {
        ui.Message("The file " + path + " cannot be read.");
        return;
    }
    LineReader& in = *opened;
    std::string line;
    bool failed = false;
    if (in.Empty()) {
        ui.Message("This file is empty !");
        failed = true;
    } else {
        in.Next(line);
    }
    if (failed || line != kDefinitionHeader) {
        ui.Message("This isn't a definition file type");
        return;
    }
    in.Next(line);  // "begining of comment:"
    std::string fileComment;
    if (!ReadCommentBlock(in, fileComment, "\r")) {
        ui.Message("The file " + path + " ends inside its comment; no strategy was read.");
        return;
    }
    if (fileComment.empty()) return;
    if (ask && !ui.Ask(fileComment + "\r\r\rDo you want to read these strategies ?", "Error")) return;

    if (!append) w.StrategyTable.clear();
    bool duplicateReported = false;
    while (!in.AtEnd()) {
        if (in.OnlyBlankLinesLeft()) break;  // trailing blank lines end the file
        StrategyRecord r;
        std::string family, marker;
        const bool complete = in.Next(r.Name) && in.Next(family) && in.Next(r.Definition) && in.Next(marker) &&
                              ReadCommentBlock(in, r.Comment, "");
        if (!complete) {
            ui.Message("The file " + path + " ends inside the strategy " + r.Name +
                       "; the strategies before it were read.");
            break;
        }
        r.Family = ToInt16Rounded(NumberOf(family));
        r.Population = 100;
        r.SourceFile = sourceName;
        if (append && IsDuplicate(w, r)) {
            if (!duplicateReported)
                ui.Message("Some of new strategies definitions are already in memory, so they have been ignored");
            duplicateReported = true;
            continue;
        }
        if (!AppendStrategy(w, r)) {
            ui.Message("The strategy table is full (" + std::to_string(kStrategyCapacity) + " strategies): " +
                       r.Name + " and the strategies after it were not read.");
            break;
        }
    }
}

std::vector<std::string> DefinitionFileLines(const std::string& comment,
                                             const std::vector<StrategyRecord>& strategies) {
    std::vector<std::string> lines{kDefinitionHeader, kCommentStart};
    for (auto& l : SplitLines(comment)) lines.push_back(std::move(l));
    lines.emplace_back(kCommentEnd);
    for (const auto& s : strategies) {
        lines.push_back(s.Name);
        lines.push_back(FileNumberText(s.Family));
        lines.push_back(s.Definition);
        lines.emplace_back(kCommentStart);
        for (auto& l : SplitLines(s.Comment)) lines.push_back(std::move(l));
        lines.emplace_back(kCommentEnd);
    }
    return lines;
}

bool CommentEndsBlock(const std::string& comment) {
    for (const auto& l : SplitLines(comment))
        if (l == kCommentEnd) return true;
    return false;
}

std::optional<std::string> WriteDefinitionFile(const std::string& path, const std::string& comment,
                                               const std::vector<StrategyRecord>& strategies,
                                               const SaveOptions& options) {
    return SaveLines(path, DefinitionFileLines(comment, strategies), options);
}

}  // namespace duello
