// The areas whose windows are not built yet: their menu items and buttons stay disabled.
// Each area moves its functions from here into its own file when it is built.
#include "ui/main/main_window.h"

namespace duello::ui {

void MainWindow::ConnectDialogs() {}

}  // namespace duello::ui
