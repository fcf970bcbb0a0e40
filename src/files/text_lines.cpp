#include "files/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <system_error>

namespace duello {

std::optional<std::string> ReadRegularFile(const std::string& path) {
    // Checked before opening, so that a folder, a device or a FIFO is never opened for reading.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    // O_NONBLOCK: should the path have become a FIFO meanwhile, open() returns instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[65536];
    bool failed = false;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            content.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            failed = true;
            break;
        }
    }
    ::close(fd);
    if (failed) return std::nullopt;
    return content;
}

std::optional<std::string> ReadStream(std::istream& in) {
    std::string content;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return content;
}

std::optional<LineReader> LineReader::Open(const std::string& path) {
    auto content = ReadRegularFile(path);
    if (!content) return std::nullopt;
    return LineReader(std::move(*content));
}

bool LineReader::Next(std::string& line) {
    std::string_view view;
    const bool read = Next(view);
    line.assign(view);
    return read;
}

bool LineReader::Next(std::string_view& line) {
    line = {};
    if (AtEnd()) return false;
    ++line_;
    const std::string_view all(content_);
    std::size_t end = all.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line = all.substr(pos_);
        pos_ = content_.size();
        return true;
    }
    line = all.substr(pos_, end - pos_);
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

void AppendLine(std::string& content, std::string_view line) {
    content += line;
    content += "\r\n";
}

void AppendTextLines(std::string& content, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            content += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            content += c;
        }
    }
    content += "\r\n";
}

std::optional<std::string> SaveLines(const std::string& path, const std::vector<std::string>& lines,
                                     const SaveOptions& options) {
    std::string content;
    for (const auto& line : lines) AppendLine(content, line);
    return SaveText(path, content, options);
}

std::optional<std::string> SaveText(const std::string& path, const std::string& content, const SaveOptions& options) {
    namespace fs = std::filesystem;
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
