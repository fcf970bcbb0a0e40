// Reading and writing the system's text files: lines end at CR, LF or CR LF on reading and with
// CR LF on writing; a save goes through a temporary file renamed over the target.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duello {

/// Reads a text file line by line, as the file's bytes (Windows-1252), without the line ends.
class LineReader {
public:
    /// Takes the whole content of a file.
    explicit LineReader(std::string content) : content_(std::move(content)) {}

    /// The file's content, or nothing when it cannot be opened or read.
    static std::optional<LineReader> Open(const std::string& path);

    bool AtEnd() const { return pos_ >= content_.size(); }
    bool Empty() const { return content_.empty(); }
    /// The next line; false (line empty) at the end of the file.
    bool Next(std::string& line);
    /// True when only blank lines (or nothing) are left.
    bool OnlyBlankLinesLeft() const;

private:
    std::string content_;
    std::size_t pos_ = 0;
};

/// Joins a folder and a file name with one separator, none added when the folder already ends with one.
std::string JoinPath(std::string_view folder, std::string_view name);

/// True when the path names a folder rather than a file (it ends with a separator): no file chosen.
bool EndsWithSeparator(std::string_view path);

/// Options of a save; tests use failAfterBytes to inject a write failure (a full disk).
struct SaveOptions {
    std::size_t failAfterBytes = static_cast<std::size_t>(-1);
};

/// Writes the lines, each followed by CR LF, into a temporary file beside path and renames it over
/// path. Returns an error text naming the file when the save failed; the old file is then intact.
std::optional<std::string> SaveLines(const std::string& path, const std::vector<std::string>& lines,
                                     const SaveOptions& options = {});

/// Splits a multi-line text (CR LF, CR or LF breaks) into its lines; an empty text is one empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace duello
