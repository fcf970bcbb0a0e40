// Windows-1252, the encoding of every text inside the system, and its conversion to and from Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duello {

/// The Unicode code point of a Windows-1252 byte (the five unassigned bytes map to themselves).
char32_t Cp1252ToCodePoint(unsigned char byte);

/// The Windows-1252 byte of a code point, or '?' when the code page has none.
char CodePointToCp1252(char32_t cp);

std::string Cp1252ToUtf8(std::string_view text);

/// UTF-8 to Windows-1252; characters outside the code page (and malformed bytes) become "?".
std::string Utf8ToCp1252(std::string_view text);

/// A path (file-system bytes, UTF-8) as a message shows it: in Windows-1252, like every message.
inline std::string ShownPath(std::string_view path) { return Utf8ToCp1252(path); }

/// The message refusing a UTF-8 text that Windows-1252 cannot hold, naming its first such character
/// (or its first byte that is not UTF-8); empty when the whole text converts. what names the text
/// at the start of the message: "The name", "--comment".
std::optional<std::string> Cp1252Refusal(std::string_view utf8, std::string_view what);

}  // namespace duello
