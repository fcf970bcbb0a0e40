// The load and save commands of strategy definition files: "Add" and "Replace" of the load dialog,
// "OK" of the save dialog with its name rules, its comment check and the SourceFile updates.
#pragma once

#include <string>

#include "files/text_lines.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

// Paths are the file system's bytes; typed names and comments are Windows-1252 like every text of
// the core, converted when they become part of a path.

/// "Add": reads folder/fileName after the strategies in memory, skipping duplicates, after the
/// question. An empty fileName (no file chosen) reads nothing.
void AddStrategies(World& w, Ui& ui, const std::string& folder, const std::string& fileName);

/// "Replace": replaces the table by the strategies of folder/fileName (SourceFile = fileName), then,
/// whatever the reading gave, sets MeetingLength to 1000 and the payoffs to 3, 0, 5, 1 and clears
/// ResultsValid. The selection is kept; emptying the meeting grid is the window's business.
void ReplaceStrategies(World& w, Ui& ui, const std::string& folder, const std::string& fileName);

/// Why a comment cannot be saved (a line "end of comment" would end its block early), or empty;
/// whose names the comment in the message ("The comment of the strategy x").
std::string CommentRefusal(const std::string& comment, const std::string& whose);

/// "OK" of the save dialog: checks the typed name and the comments, writes the whole table to
/// folder/name and sets SourceFile of every strategy, and of every participant of the same name, to
/// that path. True when written; false after a message, with nothing written or changed in memory.
bool SaveStrategies(World& w, Ui& ui, const std::string& folder, const std::string& typedName,
                    const std::string& comment, const SaveOptions& options = {});

}  // namespace duello
