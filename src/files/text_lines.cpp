#include "files/text_lines.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace duello {

std::optional<LineReader> LineReader::Open(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return LineReader(std::move(content));
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    std::size_t end = content_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line.assign(content_, pos_, std::string::npos);
        pos_ = content_.size();
        return true;
    }
    line.assign(content_, pos_, end - pos_);
    pos_ = end + 1;
    if (content_[end] == '\r' && pos_ < content_.size() && content_[pos_] == '\n') ++pos_;
    return true;
}

bool LineReader::OnlyBlankLinesLeft() const {
    for (std::size_t i = pos_; i < content_.size(); ++i) {
        char c = content_[i];
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') return false;
    }
    return true;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !EndsWithSeparator(path)) path += '/';
    path += name;
    return path;
}

bool EndsWithSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::optional<std::string> SaveLines(const std::string& path, const std::vector<std::string>& lines,
                                     const SaveOptions& options) {
    namespace fs = std::filesystem;
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    const fs::path target(path);
    const std::string failure = "The file " + path + " could not be written; nothing was changed.";
    std::error_code ec;
    if (target.filename().empty() || fs::is_directory(target, ec)) return failure;

    // A temporary name beside the target, so that the rename stays on one file system.
    fs::path temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string(attempt);
        if (!fs::exists(candidate, ec)) {
            temp = candidate;
            break;
        }
    }
    if (temp.empty()) return failure;

    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            const std::size_t size = content.size() < options.failAfterBytes ? content.size() : options.failAfterBytes;
            out.write(content.data(), static_cast<std::streamsize>(size));
            out.flush();
            written = out.good() && size == content.size();
        }
    }
    if (!written) {
        fs::remove(temp, ec);
        return failure;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return failure;
    }
    return std::nullopt;
}

std::vector<std::string> SplitLines(std::string_view text) {
    LineReader reader{std::string(text)};
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    // A text ending with a line break has an empty last line.
    if (text.empty() || text.back() == '\n' || text.back() == '\r') lines.emplace_back();
    return lines;
}

}  // namespace duello
