// The areas whose windows are not built yet: their menu items and buttons stay disabled.
// Each area moves its functions from here into its own file when it is built.
#include <QTimer>

#include "sim/run_simulation.h"
#include "ui/main/main_window.h"

namespace duello::ui {

void MainWindow::ConnectCommands() {}
void MainWindow::ConnectEditors() {}
void MainWindow::ConnectFiles() {}
void MainWindow::AfterResize() {}
void MainWindow::AfterStartUp(const MainWindowOptions&) {}

// Until the commands area exists: compute once the current command has returned, without replay.
void MainWindow::StartComputation() {
    ClearCharts();
    QTimer::singleShot(1, this, [this] { RunSimulation(world_, *ui_); });
}

// Until the commands area exists: compute at once, without replay.
void MainWindow::RunAndAnimate() { RunSimulation(world_, *ui_); }

}  // namespace duello::ui
