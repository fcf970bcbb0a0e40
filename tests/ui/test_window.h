// A main window for tests: messages go to a ScriptedUi (or a kind of it), default.def comes from a
// chosen folder, or a definition file and a meeting are named as on the command line.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "port/ui.h"
#include "ui/main/main_window.h"

namespace duello::test {

/// What a test window starts from.
struct TestStart {
    /// default.def is read from this folder.
    QString programFolder = QStringLiteral(DUELLO_DATA_DIR);
    /// Read in place of default.def when not empty.
    std::string definitionFile;
    /// Loaded after start-up, without the question, when not empty.
    std::string meetingFile;
};

template <class U>
struct BasicTestWindow {
    U ui;
    std::unique_ptr<ui::MainWindow> window;

    explicit BasicTestWindow(const QString& programFolder = QStringLiteral(DUELLO_DATA_DIR))
        : BasicTestWindow(TestStart{programFolder, {}, {}}) {}
    explicit BasicTestWindow(const TestStart& start) {
        ui::MainWindowOptions options;
        options.ui = &ui;
        options.programFolder = start.programFolder.toStdString();
        options.definitionFile = start.definitionFile;
        options.meetingFile = start.meetingFile;
        window = std::make_unique<ui::MainWindow>(options);
    }
    World& world() { return window->world(); }
    template <class T>
    T* find(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
};

struct TestWindow : BasicTestWindow<ScriptedUi> {
    using BasicTestWindow::BasicTestWindow;
};

/// The window reading the definition file path at start-up in place of default.def.
inline TestStart Reading(std::string path) { return {QStringLiteral(DUELLO_DATA_DIR), std::move(path), {}}; }

}  // namespace duello::test
