/*
 * Turns listed command lines into texts that can be compared byte for byte. ReadCases splits each
 * line with SplitArguments into a Case. RunCase then fills in the placeholders, runs the arguments
 * inside a ScratchFolder, and compares FilesOf snapshots taken before and after the run. Paths
 * that vary between machines or runs are written back as placeholders. FirstDifference reduces two
 * such texts to the first line where they part. Bad input is reported by throwing
 * std::runtime_error.
 */
#include "golden/golden_cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

#include "support/cli_runner.h"

namespace duello::golden {

namespace fs = std::filesystem;

namespace {

// A quote counts only at the start of an argument: a"b c" splits into a"b and c". A closing quote
// ends its argument even without a blank after it, and "" gives an empty argument.
std::vector<std::string> SplitArguments(const std::string& text, int line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) return args;
        std::string arg;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    const char e = text[++i];
                    // Only n is translated; any other escaped character stands for itself, which
                    // covers \" and \\.
                    arg += e == 'n' ? '\n' : e;
                } else {
                    arg += text[i];
                }
            }
            if (i >= text.size()) throw std::runtime_error("cases line " + std::to_string(line) + ": unclosed quote");
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') arg += text[i++];
        }
        args.push_back(arg);
    }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again without end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Keys are relative to the folder, with forward slashes, and the map sorts them, so the order in
// which the directory is read does not reach the rendering. Empty folders leave no entry.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path().string());
    return files;
}

// A fresh folder under the system's temporary folder, removed when the case is done.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "duello_golden_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a modifiable buffer,
        // and the path is taken only afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Visible(const std::string& line) {
    std::string out;
    for (const char ch : line) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the c < 0x20 test
        // below. As unsigned they are copied unchanged, while byte 0x1B becomes \x1b.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Through the stream buffer: GCC 12 sees a null pointer inside istreambuf_iterator at -O2.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Case> ReadCases(const std::string& path) {
    std::istringstream in(ReadFile(path));
    std::vector<Case> cases;
    std::string text;
    // Skipped lines are counted too, so the number matches the line in the file.
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // This check guarantees that SplitArguments returns at least one word, which words.front()
        // needs.
        if (text.find_first_not_of(" \t") == std::string::npos || text[0] == '#') continue;
        std::vector<std::string> words = SplitArguments(text, line);
        Case c;
        c.name = words.front();
        c.args.assign(words.begin() + 1, words.end());
        c.line = line;
        if (c.args.empty()) throw std::runtime_error("cases line " + std::to_string(line) + ": no command");
        // The name also forms the expected file's name, so two cases sharing one would be compared
        // with the same text.
        for (const Case& other : cases)
            if (other.name == c.name)
                throw std::runtime_error("cases line " + std::to_string(line) + ": " + c.name + " twice");
        cases.push_back(std::move(c));
    }
    return cases;
}

std::string RunCase(const Case& c, const Folders& folders) {
    ScratchFolder scratch;
    const fs::path in = scratch.Path() / "in";
    fs::copy(fs::path(folders.data) / "in", in, fs::copy_options::recursive);
    // The snapshot has to be taken before the run, since the command may change the copy.
    const auto before = FilesOf(in);

    const std::string inText = in.string(), examples = fs::path(folders.examples).lexically_normal().string();
    std::vector<std::string> args = c.args;
    for (auto& a : args) {
        ReplaceAll(a, "$IN", inText);
        ReplaceAll(a, "$EXAMPLES", examples);
    }
    test::CliResult r = test::RunCli(args);
    // A file's full path (a sweep's provenance names the definition file a meeting read) is the
    // examples' folder too, whatever the checkout.
    const std::string examplesPath = fs::absolute(folders.examples).lexically_normal().string();
    for (std::string* s : {&r.out, &r.err}) {
        ReplaceAll(*s, inText, "$IN");
        // The absolute path goes first. If the folder was given as a relative path such as data,
        // replacing that first would break up the absolute path and leave the checkout's own part
        // in the text.
        ReplaceAll(*s, examplesPath, "$EXAMPLES");
        ReplaceAll(*s, examples, "$EXAMPLES");
    }

    std::string text = "exit " + std::to_string(r.code) + "\n--- stdout\n" + r.out + "--- stderr\n" + r.err;
    const auto after = FilesOf(in);
    for (const auto& [name, content] : after) {
        auto old = before.find(name);
        // New and changed files are rendered alike, with their full content; untouched ones add
        // nothing.
        if (old == before.end() || old->second != content) text += "--- file $IN/" + name + "\n" + content;
    }
    for (const auto& [name, content] : before)
        if (!after.count(name)) text += "--- removed $IN/" + name + "\n";
    return text;
}

std::string ExpectedPath(const Case& c, const Folders& folders) {
    return (fs::path(folders.data) / "expected" / (c.name + ".txt")).string();
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = (start == std::string::npos || at == 0) ? 0 : start + 1;
    const int line =
        1 + static_cast<int>(std::count(expected.begin(), expected.begin() + static_cast<long>(from), '\n'));
    // One offset serves both texts, since they are equal up to it. On a last line without a
    // newline the length is huge, and substr cuts it at the end of the text.
    auto lineAt = [from](const std::string& s) {
        if (from >= s.size()) return std::string("(end of text)");
        return Visible(s.substr(from, s.find('\n', from) - from));
    };
    return "line " + std::to_string(line) + "\n  expected: " + lineAt(expected) + "\n  actual:   " + lineAt(actual);
}

}  // namespace duello::golden
