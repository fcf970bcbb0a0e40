// Conversion of the core's Windows-1252 texts to and from QString at the edge of the UI.
#pragma once

#include <QString>
#include <string>

namespace duello::ui {

/// A one-line Windows-1252 text as a QString.
QString ToQt(const std::string& text);

/// A QString as Windows-1252; characters outside the code page become "?".
std::string FromQt(const QString& text);

/// A multi-line text: CR LF (or a lone CR) in the core, "\n" in the UI.
QString ToQtLines(const std::string& text);
std::string FromQtLines(const QString& text);

}  // namespace duello::ui
