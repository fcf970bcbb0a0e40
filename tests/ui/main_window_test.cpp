// The main window at start-up: its grid, charts, options and defaults, the strategies of
// default.def, the trace items before any run, and a layout that cuts no caption off.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "test_window.h"
#include "ui/grid.h"
#include "ui/main/main_window.h"
#include "ui/picture_box.h"
#include "ui/twips.h"

using namespace duello;
using namespace duello::ui;

namespace {

using Window = duello::test::TestWindow;

}  // namespace

// Opens a main window through TestWindow and compares its widgets with fixed expectations and with
// the World behind it; no test here runs a meeting. Every test builds its own window, so nothing
// carries over from one to the next and their order does not matter. Messages the program raises
// land in w.ui, where a test can count them instead of facing a real box. Tests that need true
// visibility or geometry first show the window and wait until it is exposed. A _data slot supplies
// rows, and the test of the same name runs once per row.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startUpState();
    void defaultDefinitionsAreLoaded();
    void missingDefaultDefGivesAnEmptyTable();
    void everyMenuItemIsConnected();
    void traceItemsBeforeAnyRun_data();
    void traceItemsBeforeAnyRun();
    void chartOptionShowsOneChart();
    void captionsAreNotCutOff_data();
    void captionsAreNotCutOff();
    void bottomRowIsLaidOutWhenShown();
    void smallHeightMovesNothing();
};

void MainWindowTest::startUpState() {
    Window w;
    Grid* grid = w.window->meetingGrid();
    // One fixed heading row plus one blank row: with nothing selected the grid still keeps a row
    // below its heading.
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(grid->Cols(), 2);
    QCOMPARE(grid->FixedRows(), 1);
    QCOMPARE(grid->FixedCols(), 0);
    // The leading blanks belong to the heading, and the comparison is exact.
    QCOMPARE(grid->Cell(0, 0), QStringLiteral("     Strategy"));
    QCOMPARE(grid->Cell(0, 1), QStringLiteral("  Population"));
    QCOMPARE(grid->Cell(1, 0), QString());
    QCOMPARE(grid->Cell(1, 1), QString());
    QCOMPARE(grid->ColWidth(0), 1500);
    QCOMPARE(grid->ColWidth(1), 1200);

    // isHidden() reads the widget's own flag, so these checks do not depend on the window being on
    // screen, as isVisible() would.
    QVERIFY(!w.window->populationChart()->isHidden());
    QVERIFY(w.window->cooperationChart()->isHidden());
    QVERIFY(w.find<QRadioButton>("Courbes_0")->isChecked());
    QVERIFY(!w.find<QRadioButton>("Courbes_1")->isChecked());
    QCOMPARE(w.window->generationBox()->text(), QString());
    QVERIFY(!w.window->replayTimer()->isActive());
    // "Load meeting" is there exactly when the menu item "load meeting" is.
    QCOMPARE(w.find<QPushButton>("Command4")->isEnabled(),
             w.window->action(QStringLiteral("load_meeting"))->isEnabled());
    QVERIFY(w.find<QPushButton>("Command1")->isEnabled());
    QCOMPARE(w.window->speedBar()->minimum(), 1);
    QCOMPARE(w.window->speedBar()->maximum(), 100);
    // The speed starts at the top of its range, not in the middle.
    QCOMPARE(w.window->speedBar()->value(), 100);

    const World& world = w.window->world();
    QVERIFY(!world.ResultsValid);
    QCOMPARE(world.SelectionCount(), 0);
    // The casts give both sides the field's type, since QCOMPARE is strict about mixed types.
    QCOMPARE(world.MeetingLength, int16_t(100));
    QCOMPARE(world.GenerationLimit, int16_t(1000));
    QCOMPARE(world.Payoff.R, int16_t(3));
    QCOMPARE(world.Payoff.T, int16_t(5));
    QVERIFY(w.ui.log.empty());
}

void MainWindowTest::defaultDefinitionsAreLoaded() {
    Window w;
    const World& world = w.window->world();
    // A lower bound, so strategies can be added to default.def without touching this test. It also
    // guards front() below: a failed QVERIFY returns from the test before an empty table is read.
    QVERIFY(world.StrategyCount() >= 10);
    QCOMPARE(QString::fromStdString(world.StrategyTable.front().Name), QStringLiteral("tit for tat"));
    for (const StrategyRecord& s : world.StrategyTable)
        QCOMPARE(QString::fromStdString(s.SourceFile), QStringLiteral("default.def"));
}

void MainWindowTest::missingDefaultDefGivesAnEmptyTable() {
    // Declared before the window, so the folder is removed only after the window is destroyed.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    Window w(empty.path());
    QCOMPARE(w.window->world().StrategyCount(), 0);
    // Having no strategies is a normal state: start-up raises no message and the grid keeps its
    // two rows.
    QVERIFY(w.ui.log.empty());
    QCOMPARE(w.window->meetingGrid()->Rows(), 2);
}

void MainWindowTest::everyMenuItemIsConnected() {
    Window w;
    const char* items[] = {"load_strats",
                           "save_strats",
                           "load_meeting",
                           "save_meeting",
                           "quitter_menu",
                           "matrix_points",
                           "longueur_rencontres",
                           "Rndo_orig_menu",
                           "rnd_mp",
                           "strat_per",
                           "graduelles",
                           "stat_rea",
                           "deux_coups_adversaires",
                           "adv1_etat1",
                           "A1_M1_B_menu",
                           "A2_M2_menu",
                           "strat22",
                           "nom_nTFpTk",
                           "mut",
                           "modifier",
                           "select",
                           "trace_matrice",
                           "generations",
                           "meeting",
                           "tournoi_menu",
                           "a_propos_de"};
    // The null check comes first because the second check dereferences the action. Both pass the
    // name on, so a failure says which item it was. Nothing is triggered here.
    for (const char* name : items) {
        QAction* action = w.window->action(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QVERIFY2(action->isEnabled(), name);
    }
    QVERIFY(w.find<QPushButton>("Command4")->isEnabled());
}

void MainWindowTest::traceItemsBeforeAnyRun_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("message");
    QTest::newRow("generations") << "generations"
                                 << "No result to display !";
    QTest::newRow("matrix") << "trace_matrice"
                            << "No result to display !";
    // This message says "results" where the other two say "result"; the texts are compared
    // exactly.
    QTest::newRow("tournament") << "tournoi_menu"
                                << "No results to display !";
}

void MainWindowTest::traceItemsBeforeAnyRun() {
    QFETCH(QString, item);
    QFETCH(QString, message);
    Window w;
    QAction* action = w.window->action(item);
    QVERIFY(action);
    // trigger() does nothing on a disabled action, so this must hold for the message below to
    // appear.
    QVERIFY(action->isEnabled());
    action->trigger();
    // Comparing the whole list proves that exactly one message came, which also makes front()
    // valid on the next line.
    QCOMPARE(w.ui.Messages(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(w.ui.log.front().title, std::string("DUELLO"));
    QVERIFY(!QApplication::activeModalWidget());
}

void MainWindowTest::chartOptionShowsOneChart() {
    Window w;
    w.window->show();
    // isVisible() is true only when the parents are shown too, so the window has to be up before
    // the clicks.
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTest::mouseClick(w.find<QRadioButton>("Courbes_1"), Qt::LeftButton);
    QVERIFY(w.window->populationChart()->isHidden());
    QVERIFY(w.window->cooperationChart()->isVisible());
    QTest::mouseClick(w.find<QRadioButton>("Courbes_0"), Qt::LeftButton);
    QVERIFY(w.window->populationChart()->isVisible());
    QVERIFY(w.window->cooperationChart()->isHidden());
}

void MainWindowTest::captionsAreNotCutOff_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Courbes_0", "Courbes_1", "clear_button", "Step_button", "Low_run", "Label1", "Command4", "Command1", "gen"})
        QTest::newRow(name) << name;
}

void MainWindowTest::captionsAreNotCutOff() {
    QFETCH(QString, name);
    Window w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    // Looked up as a plain QWidget because the names cover several kinds of widget.
    auto* widget = w.window->findChild<QWidget*>(name);
    QVERIFY(widget);
    // A push button's size hint has a minimum width of the style's; its caption is what must fit.
    auto* push = qobject_cast<QPushButton*>(widget);
    // A push button needs its caption plus 12 pixels: a caption 60 pixels wide asks for 72. Other
    // widgets are measured by their own size hint.
    const int needed = push ? push->fontMetrics().horizontalAdvance(push->text()) + 12 : widget->sizeHint().width();
    QVERIFY2(needed <= widget->width(),
             qPrintable(QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed).arg(widget->width())));
    QVERIFY(widget->height() >= widget->fontMetrics().height());
    // Inside its parent, and the parent inside the window.
    QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));
    QVERIFY(w.window->centralWidget()->rect().contains(
        widget->parentWidget()->mapTo(w.window->centralWidget(), widget->geometry().topLeft())));
}

void MainWindowTest::bottomRowIsLaidOutWhenShown() {
    Window w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    // The expected places are worked out in twips and turned back into pixels. The height is the
    // whole window's, the width the central widget's. With H = 9000, Low_run sits at 7550,
    // Command1 at 7750 and Command4 at 7350.
    const int H = Twips(w.window->height());
    const int W = Twips(w.window->centralWidget()->width());
    // Retries because the layout may come after the window is exposed; once it has run, the other
    // positions can be compared at once.
    QTRY_COMPARE(w.find<QPushButton>("Low_run")->y(), Px(H - 1450));
    QCOMPARE(w.find<QPushButton>("clear_button")->y(), Px(H - 1450));
    QCOMPARE(w.find<QPushButton>("Command1")->y(), Px(H - 1250));
    QCOMPARE(w.find<QPushButton>("Command4")->y(), Px(H - 1650));
    QCOMPARE(w.window->speedBar()->y(), Px(H - 1250));
    QCOMPARE(w.find<QWidget>("FormCourbes")->y(), Px(H - 1780));
    QCOMPARE(w.window->meetingGrid()->x(), Px(W - 3100));
    QCOMPARE(w.window->meetingGrid()->height(), Px(H - 2550));
    QCOMPARE(w.window->populationChart()->size(), QSize(Px(W - 3600), Px(H - 1950)));
    // The hidden chart is sized along with the visible one, so switching charts needs no new
    // layout.
    QCOMPARE(w.window->cooperationChart()->size(), QSize(Px(W - 3600), Px(H - 1950)));
    QCOMPARE(w.window->generationBox()->x(), Px(W - 1000));
    // Every button stays inside the client area.
    for (const char* name : {"clear_button", "Step_button", "Low_run", "Command1", "Command4"}) {
        const QWidget* b = w.find<QWidget>(name);
        QVERIFY2(w.window->centralWidget()->rect().contains(b->geometry()), name);
    }
}

void MainWindowTest::smallHeightMovesNothing() {
    Window w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QPushButton* run = w.find<QPushButton>("Low_run");
    const int H = Twips(w.window->height());
    // Waits for the first layout; a geometry saved earlier could still change by itself.
    QTRY_COMPARE(run->y(), Px(H - 1450));
    const QRect before = run->geometry();
    const QSize picture = w.window->populationChart()->size();
    // Were the layout applied at 3900 twips, Low_run would move up to 2450 and the chart would
    // shrink to a height of 1950.
    w.window->resize(w.window->width(), Px(3900));
    // The resize may take effect later, and comparing before it does would prove nothing.
    QTRY_COMPARE(w.window->height(), Px(3900));
    QCOMPARE(run->geometry(), before);
    QCOMPARE(w.window->populationChart()->size(), picture);
}

// Supplies main() with a QApplication and runs the private slots. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
