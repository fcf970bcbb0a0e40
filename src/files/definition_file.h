// Strategy definition files (.DEF): the reader that fills StrategyTable and the writer of the same format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/text_lines.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kDefinitionHeader = "definition file type";
inline constexpr const char* kCommentStart = "begining of comment:";
inline constexpr const char* kCommentEnd = "end of comment";

/// Reads comment lines up to the line "end of comment", each appended after separator; false when
/// the file ended first.
bool ReadCommentBlock(LineReader& in, std::string& comment, const char* separator);

/// Reads a definition file into StrategyTable. sourceName goes into SourceFile of every strategy read;
/// append adds after the table (skipping duplicates), otherwise the table is replaced; ask shows the
/// file comment and asks before reading. A path ending with a separator (no file chosen) does nothing.
void ReadDefinitionFile(World& w, Ui& ui, const std::string& path, const std::string& sourceName,
                        bool append, bool ask);

/// The lines of a definition file holding the comment and the strategies, in order.
std::vector<std::string> DefinitionFileLines(const std::string& comment,
                                             const std::vector<StrategyRecord>& strategies);

/// True when a comment holds a line that is exactly "end of comment" (it would end its block early).
bool CommentEndsBlock(const std::string& comment);

/// Writes a definition file (through a temporary file). Returns an error text when it failed.
std::optional<std::string> WriteDefinitionFile(const std::string& path, const std::string& comment,
                                               const std::vector<StrategyRecord>& strategies,
                                               const SaveOptions& options = {});

}  // namespace duello
