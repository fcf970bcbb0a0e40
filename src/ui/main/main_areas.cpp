// The areas whose windows are not built yet: their menu items and buttons stay disabled.
#include "ui/main/main_window.h"

namespace duello::ui {

void MainWindow::ConnectCommands() {}
void MainWindow::ConnectEditors() {}
void MainWindow::ConnectDialogs() {}
void MainWindow::ConnectFiles() {}
void MainWindow::AfterResize() {}
void MainWindow::AfterStartUp(const MainWindowOptions&) {}

}  // namespace duello::ui
