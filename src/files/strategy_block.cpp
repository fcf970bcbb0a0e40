/*
 * Reads comment and strategy blocks from a LineReader. A strategy block takes its four leading
 * lines, then hands the same reader to the comment reader, which leaves it just past the end
 * marker, ready for whatever follows.
 */
#include "files/strategy_block.h"

#include "model/text_number.h"

namespace duello {

std::optional<CommentBlock> ReadCommentBlock(LineReader& in) {
    // First pass: find the end marker and the size of the text; second pass: copy the lines.
    const LineReader::Mark start = in.Position();
    std::string_view line;
    std::size_t size = 0;
    int lines = 0;
    bool ended = false;
    while (in.Next(line)) {
        if (line == kCommentEnd) {
            ended = true;
            break;
        }
        // The 2 counts the CR LF put before each line but the first: lines of 3 and 4 bytes give 3
        // + 2 + 4 = 9.
        size += line.size() + (lines > 0 ? 2 : 0);
        ++lines;
    }
    if (!ended) return std::nullopt;
    // Restore also puts the line count back, so the second pass does not count these lines twice.
    in.Restore(start);
    CommentBlock block;
    block.lines = lines;
    block.text.reserve(size);
    for (int i = 0; i < lines; ++i) {
        in.Next(line);
        if (i > 0) block.text += "\r\n";
        block.text += line;
    }
    in.Next(line);  // "end of comment"
    return block;
}

std::string JoinCommentLines(const std::string& comment, const char* sep) {
    std::string out;
    AppendWithBreaks(out, comment, sep);
    return out;
}

bool ReadStrategyBlock(LineReader& in, StrategyRecord& record) {
    record = StrategyRecord{};
    std::string family, marker;
    if (!in.Next(record.Name) || !in.Next(family) || !in.Next(record.Definition) || !in.Next(marker)) return false;
    auto comment = ReadCommentBlock(in);
    if (!comment) return false;
    record.Family = ToInt16Rounded(NumberOf(family));
    record.Population = 100;
    record.Comment = std::move(comment->text);
    return true;
}

}  // namespace duello
