// The main window's "&Help" menu, after every menu of the bar, and F1 for every window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/help/help_window.h"
#include "ui/help/tooltips.h"
#include "ui/main/main_window.h"

namespace duello::ui {

void MainWindow::ConnectHelp() {
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("help_menu"));
    menus_.insert(help->objectName(), help);
    for (const HelpPage& page : HelpPages()) {
        QAction* a = help->addAction(QString::fromLatin1(page.caption));
        a->setObjectName(QString::fromLatin1(page.name));
        actions_.insert(a->objectName(), a);
        const QUrl url(QString::fromLatin1(page.url));
        connect(a, &QAction::triggered, this, [this, url] { OpenHelp(url, this); });
    }
    // F1 is listed beside the item of the page it opens from the main window.
    help->actions().front()->setShortcut(QKeySequence(Qt::Key_F1));
    help->actions().front()->setShortcutContext(Qt::WidgetShortcut);
    InstallHelpKey();
    AddMainWindowTooltips(this);
    InstallStrategyTooltips(this, world_);
}

}  // namespace duello::ui
