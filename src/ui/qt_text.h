// Conversion of the core's Windows-1252 texts to and from QString at the edge of the UI.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "port/ui.h"

class QWidget;

namespace duello::ui {

/// How a dialog that holds no Ui shows a message: the caller's Ui::Message.
using ShowMessage = std::function<void(const std::string& text)>;

/// The messages of ui, for such a dialog (ui must outlive it).
ShowMessage MessagesOf(Ui& ui);

/// A one-line Windows-1252 text as a QString.
QString ToQt(const std::string& text);

/// A QString as Windows-1252; characters outside the code page become "?". Text the user typed is
/// first checked with Cp1252RefusalOf, so that nothing typed is turned into "?".
std::string FromQt(const QString& text);

/// The message refusing a typed text that holds a character Windows-1252 does not have, naming the
/// character; empty when the whole text converts. what begins the message: "The name".
std::optional<std::string> Cp1252RefusalOf(const QString& text, std::string_view what);

/// Shows the refusal of the first of the boxes' texts that holds a character Windows-1252 does not
/// have; true when one did (the dialog then stores nothing).
bool RefusedBoxText(Ui& ui, std::initializer_list<QString> texts);

/// The same for a dialog that holds no Ui: the refusal goes to show, or to a message box over
/// dialog when show is empty.
bool RefusedBoxText(const ShowMessage& show, QWidget* dialog, std::initializer_list<QString> texts);

/// A multi-line text: CR LF (or a lone CR) in the core, "\n" in the UI.
QString ToQtLines(const std::string& text);
std::string FromQtLines(const QString& text);

}  // namespace duello::ui
