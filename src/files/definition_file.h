// Strategy definition files (.DEF): the reader that returns what a file holds, the step that puts
// a read into StrategyTable with its messages and questions, and the writer of the same format.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "files/read_problem.h"
#include "files/strategy_block.h"
#include "files/text_lines.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

/// What a definition file holds. Strategies have Population 100 and an empty SourceFile; nothing
/// about the table is decided here.
struct DefinitionFileRead {
    std::string path;                        ///< as named in the messages
    bool opened = false;                     ///< the file could be read
    bool header = false;                     ///< its first line is "definition file type"
    std::optional<CommentBlock> comment;     ///< the file comment; nothing when it never ends
    std::vector<StrategyRecord> strategies;  ///< every complete strategy, in file order
    std::vector<ReadProblem> problems;       ///< in the order they were met

    /// True when the file comment has at least one line: only then are its strategies read into a table.
    bool HasComment() const { return comment && comment->lines > 0; }
    /// True when the whole file read without a problem.
    bool Clean() const { return problems.empty(); }
    const ReadProblem* Find(ReadProblem::Kind kind) const { return FindProblem(problems, kind); }
};

/// Reads a definition file from a stream; name is the file named in the messages.
DefinitionFileRead ReadDefinitions(std::istream& in, const std::string& name);
/// Reads a definition file (regular files only, never blocking).
DefinitionFileRead ReadDefinitions(const std::string& path);
/// Reads a definition file held in memory.
DefinitionFileRead ReadDefinitionsFromText(std::string content, const std::string& name);

/// How a read went into the table.
enum class DefinitionUse {
    kUnreadable,     ///< not read, after its message(s); the table unchanged
    kNothingToRead,  ///< the file comment is empty, so no strategy is read (no message)
    kDeclined,       ///< the user answered No to the comment question
    kComplete,       ///< every strategy of the file was taken (duplicates skipped by the rule)
    kPartial,        ///< a message stopped the reading: file cut short or table full
};

/// Puts a read into StrategyTable: sourceName goes into SourceFile of every strategy taken; append
/// adds after the table (skipping duplicates with one message), otherwise the table is replaced; ask
/// shows the file comment (a carriage return before each line) and asks before reading. At most
/// 200 strategies; the messages of a refused read, the duplicate message and the question go
/// through ui.
DefinitionUse ApplyDefinitions(World& w, Ui& ui, const DefinitionFileRead& read, const std::string& sourceName,
                               bool append, bool ask);

/// ReadDefinitions then ApplyDefinitions. A path ending with a separator (no file chosen) does nothing.
DefinitionUse ReadDefinitionFile(World& w, Ui& ui, const std::string& path, const std::string& sourceName, bool append,
                                 bool ask);

/// The text of a definition file holding the comment and the strategies, in order, every line
/// ending with CR LF.
std::string DefinitionFileText(const std::string& comment, const std::vector<StrategyRecord>& strategies);

/// True when a comment holds a line that is exactly "end of comment" (it would end its block early).
bool CommentEndsBlock(const std::string& comment);

/// Writes a definition file (through a temporary file). Returns an error text when it failed.
std::optional<std::string> WriteDefinitionFile(const std::string& path, const std::string& comment,
                                               const std::vector<StrategyRecord>& strategies,
                                               const SaveOptions& options = {});

}  // namespace duello
