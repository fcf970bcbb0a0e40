// The areas whose windows are not built yet: their menu items and buttons stay disabled.
// Each area moves its functions from here into its own file when it is built.
#include "ui/main/main_window.h"

namespace duello::ui {

void MainWindow::ConnectEditors() {}
void MainWindow::ConnectDialogs() {}
void MainWindow::ConnectFiles() {}
void MainWindow::AfterStartUp(const MainWindowOptions&) {}

}  // namespace duello::ui
