// The duello-cli command line a window gives to repeat what it shows (run details, the robustness
// window): its heading, the line in a read-only box and Copy; the program word that starts it and
// the definition files it names.
#pragma once

#include <QString>
#include <string>

#include "files/run_details.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace duello::ui {

/// The first word of the command lines: the path of the duello-cli in folder when that one is not
/// the one the search path finds (a list of folders separated by ':'), so that the line runs as
/// pasted; "duello-cli" when it is, or when folder holds none.
std::string CliProgramWord(const QString& folder, const QString& searchPath);

/// CliProgramWord for the running program's folder and this process's PATH.
std::string CliProgram();

/// The full path of a participant's definition file as the windows know it: a path as the file
/// system has it, the bare name of the file read at start-up (startUpFile) as that file; empty when
/// no such file exists.
SourceResolver ResolveSources(const QString& startUpFile);

/// A read-only box of text in a fixed-pitch font, wrapped at its width or not.
QPlainTextEdit* ReadOnlyText(QWidget* parent, const QString& name, const QString& text, bool wrap);

/// The controls that show a command line. Copy puts the line shown on the clipboard.
struct CommandLineControls {
    QLabel* heading = nullptr;       ///< "command_heading"
    QPlainTextEdit* text = nullptr;  ///< "command_line": four lines high, wrapped
    QPushButton* copy = nullptr;     ///< "Copy"
};

/// Makes the three controls, showing nothing yet; the caller lays them out.
CommandLineControls MakeCommandLine(QWidget* parent);

/// Shows the command line of d (or why there is none) under the heading "duello-cli command line
/// that repeats this WHAT:" ("No command line repeats this WHAT:"); Copy is enabled with a line.
void ShowCommandLine(const CommandLineControls& controls, const RunDetails& d, const QString& what);

}  // namespace duello::ui
