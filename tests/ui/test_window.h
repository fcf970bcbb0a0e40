// A main window for tests: messages go to a ScriptedUi, default.def comes from a chosen folder.
#pragma once

#include <QString>
#include <memory>

#include "port/ui.h"
#include "ui/main/main_window.h"

namespace duello::test {

struct TestWindow {
    ScriptedUi ui;
    std::unique_ptr<ui::MainWindow> window;

    explicit TestWindow(const QString& programFolder = QStringLiteral(DUELLO_DATA_DIR)) {
        ui::MainWindowOptions options;
        options.ui = &ui;
        options.programFolder = programFolder.toStdString();
        window = std::make_unique<ui::MainWindow>(options);
    }
    World& world() { return window->world(); }
    template <class T>
    T* find(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
};

}  // namespace duello::test
