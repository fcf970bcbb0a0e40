// The one reader of the blocks that definition files are made of: a comment block up to the line
// "end of comment", and a strategy block (name, family, definition, comment). Definition files and
// the meeting loader both read through it, so a comment reads the same wherever it is read.
#pragma once

#include <optional>
#include <string>

#include "files/text_lines.h"
#include "model/strategy_record.h"

namespace duello {

inline constexpr const char* kDefinitionHeader = "definition file type";
inline constexpr const char* kCommentStart = "begining of comment:";
inline constexpr const char* kCommentEnd = "end of comment";

/// A comment block read: its lines joined with CR LF (the text holds no line end of its own).
struct CommentBlock {
    std::string text;
    int lines = 0;  ///< lines between the markers; 0 when "end of comment" came at once
};

/// Reads comment lines up to the line "end of comment" (consumed). Nothing when the file ended
/// first. The text is built once at its final size, so a long comment is never held twice.
std::optional<CommentBlock> ReadCommentBlock(LineReader& in);

/// The lines of a comment as the core holds it (CR LF, CR or LF breaks) joined with sep.
std::string JoinCommentLines(const std::string& comment, const char* sep);

/// Reads one strategy block: name, family (numeric value), definition, the comment marker (its
/// content is not compared) and the comment block. Population 100, SourceFile empty. False when the
/// file ended inside the block; record.Name then holds the name when it was read.
bool ReadStrategyBlock(LineReader& in, StrategyRecord& record);

}  // namespace duello
