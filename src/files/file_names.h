// The rules for a file name typed in the two save dialogs: strategy files (.DEF) and meeting files (.met).
#pragma once

#include <string>
#include <string_view>

namespace duello {

inline constexpr const char* kNameTooLong =
    "Un nom de fichier ne peut d\xE9"
    "passer 8 caract\xE8"
    "res";
inline constexpr const char* kNameTooShort =
    "Un nom de fichier doit avoir au moins 4 caract\xE8"
    "res";
inline constexpr const char* kNeedsDefExtension = "Les fichiers doivent avoir une extension .DEF";
inline constexpr const char* kIncorrectFileName = "Incorrect file name";

/// A typed name checked: the file name to write, or the message that refuses it.
struct FileNameCheck {
    std::string name;     ///< the name to join to the folder (when accepted)
    std::string refusal;  ///< the message shown (when refused)
    bool Accepted() const { return refusal.empty(); }
};

/// Strategy files: with ".def" (any letter case) at most 12 characters, ending with it, at least 7;
/// without it 4 to 8 characters, and ".DEF" is appended.
FileNameCheck DefinitionFileName(std::string_view typed);

/// Meeting files: a name holding ".met" (any letter case) must end with it and be longer than it;
/// otherwise ".met" is appended. An empty name is refused too (it would give a file named ".met").
FileNameCheck MeetingFileName(std::string_view typed);

/// True when the file name ends with the extension (".def", ".met"), in any letter case.
bool HasExtension(std::string_view fileName, std::string_view extension);

}  // namespace duello
