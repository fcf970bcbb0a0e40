/*
 * Turns what was typed in a save dialog into a file name to write, or into the message that
 * refuses it. Both checks look for their extension anywhere in the name, ignoring the case of
 * ASCII letters; finding it or not settles which tests apply and whether the extension is
 * appended. A refusal carries no name, and an accepted name has an empty message.
 */
#include "files/file_names.h"

#include <algorithm>

namespace duello {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Contains(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

FileNameCheck Refused(const char* message) { return {{}, message}; }
FileNameCheck Accepted(std::string name) { return {std::move(name), {}}; }

}  // namespace

bool HasExtension(std::string_view fileName, std::string_view extension) {
    if (fileName.size() < extension.size()) return false;
    return std::equal(extension.begin(), extension.end(),
                      fileName.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return Lower(a) == Lower(b); });
}

FileNameCheck DefinitionFileName(std::string_view typed) {
    // Length is tested before the ending: "abc.def" (7) passes, "a.def" (5) is too short, and
    // "ab.defx" is refused for its extension.
    if (Contains(typed, ".def")) {
        if (typed.size() > 12) return Refused(kNameTooLong);
        if (!HasExtension(typed, ".def")) return Refused(kNeedsDefExtension);
        if (typed.size() < 7) return Refused(kNameTooShort);
        return Accepted(std::string(typed));
    }
    if (typed.size() > 8) return Refused(kNameTooLong);
    if (typed.size() < 4) return Refused(kNameTooShort);
    return Accepted(std::string(typed) + ".DEF");
}

FileNameCheck MeetingFileName(std::string_view typed) {
    if (typed.empty()) return Refused(kIncorrectFileName);
    if (Contains(typed, ".met")) {
        if (!HasExtension(typed, ".met") || typed.size() <= 4) return Refused(kIncorrectFileName);
        return Accepted(std::string(typed));
    }
    return Accepted(std::string(typed) + ".met");
}

}  // namespace duello
