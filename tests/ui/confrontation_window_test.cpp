// The confrontation window driven through its widgets: "Go" and its grid, the refusals, the pair
// kept between openings and the double-click memory of the left list.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "files/definition_file.h"
#include "forms/confrontation.h"
#include "list_clicks.h"
#include "modal_driver.h"
#include "model/strategy_table.h"
#include "test_window.h"
#include "ui/grid.h"
#include "ui/main/main_window.h"
#include "ui/twips.h"
#include "ui/views/confrontation_window.h"

using namespace duello;
using namespace duello::ui;
using duello::test::ClickLine;
using duello::test::DoubleClickLine;
using duello::test::OnModal;
using duello::test::Type;

namespace {

// Reads the shipped definition file into a fresh world. The ScriptedUi is local, so whatever the
// reading logs is dropped with it and a test's own log starts empty.
World DefaultTable() {
    World w;
    ScriptedUi ui;
    ReadDefinitionFile(w, ui, DUELLO_DATA_DIR "/default.def", "default.def", false, false);
    return w;
}

// The table index doubles as the line number in both lists, which holds as long as they show the
// strategies in table order; opens() checks this with "grudger".
int Row(const World& w, const char* name) { return FindByName(w.StrategyTable, name); }

// The lookups go by object name, and findChild gives null for a name it can't find. Callers use
// the result at once, so renaming one of these widgets means changing it here too.
QListWidget* Left(QWidget* d) { return d->findChild<QListWidget*>(QStringLiteral("Liste_des_strategies")); }
QListWidget* Right(QWidget* d) { return d->findChild<QListWidget*>(QStringLiteral("List1")); }
Grid* TheGrid(QWidget* d) { return d->findChild<Grid*>(QStringLiteral("Grid1")); }

// "Command2" is "Go". The click is delivered before mouseClick returns, so a test can read the
// grid and the messages on the next line.
void Go(QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton); }

}  // namespace

class ConfrontationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opens();
    void defectorAgainstCooperator();
    // Qt Test runs the slot of the same name once for each row that its _data slot adds, so the
    // two must keep matching names and column types.
    void headingsAndWidths_data();
    void headingsAndWidths();
    void lengthRefused_data();
    void lengthRefused();
    void oneListWithoutSelection();
    void pairKeptBetweenOpenings();
    void doubleClickMemory();
    void openedFromTheTraceMenu();
};

void ConfrontationWindowTest::opens() {
    World w = DefaultTable();
    // Both counters get a value before the window exists, so the zeros at the end of the test can
    // come only from its opening.
    w.PlayerState.At(1, 1) = 3;
    w.PlayerState.At(2, 2) = 4;
    ScriptedUi ui;
    ConfrontationWindow window(w, ui);
    QCOMPARE(window.windowTitle(), QStringLiteral("Confrontation visualisation"));
    QCOMPARE(Left(&window)->count(), w.StrategyCount());
    QCOMPARE(Right(&window)->count(), w.StrategyCount());
    QCOMPARE(Left(&window)->item(Row(w, "grudger"))->text(), QStringLiteral("grudger"));
    Grid* grid = TheGrid(&window);
    QCOMPARE(grid->Rows(), 3);
    // One column for the names, 30 for the moves of the length the box starts with, and one for
    // the total: 1 + 30 + 1 = 32.
    QCOMPARE(grid->Cols(), 32);
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->FixedCols(), 1);
    QCOMPARE(grid->ColWidth(0), 1200);
    QCOMPARE(grid->Cell(0, 0), QStringLiteral("Game"));
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("30"));
    QCOMPARE(w.PlayerState.At(1, 1), 0.0);
    QCOMPARE(w.PlayerState.At(2, 2), 0.0);
}

void ConfrontationWindowTest::defectorAgainstCooperator() {
    World w = DefaultTable();
    ScriptedUi ui;
    ConfrontationWindow window(w, ui);
    // Shown because this test works through mouse clicks; opens() just reads the widgets and
    // leaves its window hidden.
    window.show();
    ClickLine(Left(&window), Row(w, "always defect"));
    ClickLine(Right(&window), Row(w, "always cooperate"));
    Go(&window);
    QVERIFY(ui.log.empty());
    Grid* grid = TheGrid(&window);
    QCOMPARE(grid->Cols(), 32);
    QCOMPARE(grid->Cell(1, 0), QStringLiteral("always defect"));
    QCOMPARE(grid->Cell(2, 0), QStringLiteral("always cooperate"));
    QCOMPARE(grid->Cell(0, 31), QStringLiteral("Total"));
    // A defector facing a cooperator earns 5 a move, so 30 moves make 150, while the cooperator
    // gets nothing.
    QCOMPARE(grid->Cell(1, 31), QStringLiteral("150"));
    QCOMPARE(grid->Cell(2, 31), QStringLiteral("0"));
    QCOMPARE(grid->ColWidth(31), Twips(Px(700)));
    // Column 0 holds the names, so move k stands in column k. Each cell is two blanks and the
    // letter, and the blanks are part of the comparison.
    for (int k = 1; k <= 30; ++k) {
        QCOMPARE(grid->Cell(1, k), QStringLiteral("  D"));
        QCOMPARE(grid->Cell(2, k), QStringLiteral("  C"));
    }
}

// A one-digit move gets two blanks before it, a longer one a single blank. The rows sit where
// something changes: 9 and 10 for the blanks, 99 and 100 for the width, then 1000 for the widest
// column and the greatest length accepted.
void ConfrontationWindowTest::headingsAndWidths_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("move");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("width");
    QTest::newRow("12: move 1") << 12 << 1 << QStringLiteral("  1") << 400;
    QTest::newRow("12: move 9") << 12 << 9 << QStringLiteral("  9") << 400;
    QTest::newRow("12: move 10") << 12 << 10 << QStringLiteral(" 10") << 400;
    QTest::newRow("12: move 12") << 12 << 12 << QStringLiteral(" 12") << 400;
    QTest::newRow("150: move 99") << 150 << 99 << QStringLiteral(" 99") << 400;
    QTest::newRow("150: move 100") << 150 << 100 << QStringLiteral(" 100") << 500;
    QTest::newRow("1000: move 1000") << 1000 << 1000 << QStringLiteral(" 1000") << 650;
}

void ConfrontationWindowTest::headingsAndWidths() {
    QFETCH(int, length);
    QFETCH(int, move);
    QFETCH(QString, heading);
    QFETCH(int, width);
    World w = DefaultTable();
    ScriptedUi ui;
    ConfrontationWindow window(w, ui);
    window.show();
    ClickLine(Left(&window), Row(w, "tit for tat"));
    ClickLine(Right(&window), Row(w, "periodic CD"));
    Type(window.findChild<QLineEdit*>(QStringLiteral("Text1")), QString::number(length));
    Go(&window);
    Grid* grid = TheGrid(&window);
    // The names and the total take the two extra columns: a length of 12 gives 14 columns, with
    // the moves in 1 to 12 and "Total" in 13.
    QCOMPARE(grid->Cols(), length + 2);
    QCOMPARE(grid->Cell(0, move), heading);
    QCOMPARE(grid->ColWidth(move), Twips(Px(width)));  // widths are whole pixels
    QCOMPARE(grid->Cell(0, length + 1), QStringLiteral("Total"));
}

// 0 and 1001 lie just outside the accepted range; its upper end, 1000, is played in
// headingsAndWidths.
void ConfrontationWindowTest::lengthRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString length = QStringLiteral("The meeting length must be a whole number from 1 to 1000.");
    QTest::newRow("not a number") << QStringLiteral("abc") << length;
    QTest::newRow("empty") << QString() << length;
    QTest::newRow("0") << QStringLiteral("0") << length;
    QTest::newRow("1001") << QStringLiteral("1001") << length;
    QTest::newRow("not whole") << QStringLiteral("2.5") << length;
    // Read as "30?", the text would play 30 moves.
    QTest::newRow("a character Windows-1252 lacks")
        << QStringLiteral("30\u65E5")
        << QStringLiteral(
               "The box can't hold the character U+65E5: DUELLO keeps its texts in Windows-1252, which has "
               "no such character.");
}

void ConfrontationWindowTest::lengthRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    World w = DefaultTable();
    // A mark planted before "Go", by which the last check can tell that the history was left
    // alone.
    w.History.At(1, 1) = 'C';
    ScriptedUi ui;
    ConfrontationWindow window(w, ui);
    window.show();
    ClickLine(Left(&window), Row(w, "always defect"));
    ClickLine(Right(&window), Row(w, "always cooperate"));
    // Set directly rather than typed, so that a character no plain key press yields can reach the
    // box as well.
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(typed);
    Go(&window);
    QCOMPARE(ui.Messages(), std::vector<std::string>{message.toStdString()});
    // The grid keeps the shape it had at opening, and no move has been written into it.
    QCOMPARE(TheGrid(&window)->Cols(), 32);
    QCOMPARE(TheGrid(&window)->Cell(1, 1), QString());
    QCOMPARE(w.History.At(1, 1), 'C');  // nothing played
}

void ConfrontationWindowTest::oneListWithoutSelection() {
    World w = DefaultTable();
    ScriptedUi ui;
    ConfrontationWindow window(w, ui);
    window.show();
    ClickLine(Left(&window), Row(w, "always defect"));
    Go(&window);
    QCOMPARE(ui.Messages(), std::vector<std::string>{kSelectOnePerList});
    QCOMPARE(TheGrid(&window)->Cell(1, 1), QString());
    // The left choice was a valid one, yet it isn't stored: a pair with one half missing leaves
    // the world's pair untouched.
    QCOMPARE(w.Confrontation.pair[0].Name, std::string());
}

void ConfrontationWindowTest::pairKeptBetweenOpenings() {
    World w = DefaultTable();
    ScriptedUi ui;
    {
        // The inner block destroys this window before the next one is made, so the names seen
        // later can have come only through the world they share.
        ConfrontationWindow window(w, ui);
        window.show();
        ClickLine(Left(&window), Row(w, "grudger"));
        ClickLine(Right(&window), Row(w, "tit for two tats"));
        Go(&window);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
    // This one is neither shown nor clicked: the kept pair has to be in the grid as soon as the
    // window is constructed.
    ConfrontationWindow reopened(w, ui);
    QCOMPARE(TheGrid(&reopened)->Cell(1, 0), QStringLiteral("grudger"));
    QCOMPARE(TheGrid(&reopened)->Cell(2, 0), QStringLiteral("tit for two tats"));
    QCOMPARE(TheGrid(&reopened)->Cols(), 32);
}

// Double-clicks fill entry 2, then 1, alternately; the two positions chosen last are ignored, and
// from the third double-click on the position chosen second to last is deselected.
void ConfrontationWindowTest::doubleClickMemory() {
    World w = DefaultTable();
    ScriptedUi ui;
    ConfrontationWindow window(w, ui);
    window.show();
    QListWidget* left = Left(&window);
    Grid* grid = TheGrid(&window);
    auto name = [&](int row) { return left->item(row)->text(); };

    DoubleClickLine(left, 0);  // the first item is remembered at start: ignored
    QCOMPARE(w.Confrontation.pair[1].Name, std::string());
    QCOMPARE(grid->Cell(2, 0), QString());
    // The first double-click that counts. It goes to entry 2, which is pair[1] and grid row 2, and
    // leaves row 1 empty.
    DoubleClickLine(left, 3);
    QCOMPARE(grid->Cell(1, 0), QString());
    QCOMPARE(grid->Cell(2, 0), name(3));
    DoubleClickLine(left, 5);
    QCOMPARE(grid->Cell(1, 0), name(5));
    QCOMPARE(grid->Cell(2, 0), name(3));
    DoubleClickLine(left, 3);  // second to last: deselected and ignored
    QVERIFY(!left->item(3)->isSelected());
    QCOMPARE(grid->Cell(1, 0), name(5));
    QCOMPARE(grid->Cell(2, 0), name(3));
    DoubleClickLine(left, 0);
    QCOMPARE(grid->Cell(2, 0), name(0));
    QVERIFY(left->item(0)->isSelected());

    // "Go" still takes player 2 from the right list.
    ClickLine(Right(&window), Row(w, "always defect"));
    Go(&window);
    QCOMPARE(grid->Cell(1, 0), name(0));
    QCOMPARE(grid->Cell(2, 0), QStringLiteral("always defect"));
}

void ConfrontationWindowTest::openedFromTheTraceMenu() {
    // No such file exists, which leaves the strategy table empty; hence the count of 0 and the
    // refusal when "Go" is clicked.
    test::TestWindow t(test::Reading(DUELLO_DATA_DIR "/no such file.def"));
    ScriptedUi& ui = t.ui;
    MainWindow& window = *t.window;
    ui.log.clear();
    bool found = false;
    // Registered before the trigger, because the dialog is modal: trigger() returns only after it
    // has closed.
    OnModal(
        QStringLiteral("confront"),
        [&](QDialog* d) {
            QCOMPARE(Left(d)->count(), 0);
            Go(d);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        },
        &found);
    window.action(QStringLiteral("meeting"))->trigger();
    // Without this check the test could pass with no dialog ever opened, since the comparisons
    // inside the callback would not have run.
    QVERIFY(found);
    QCOMPARE(ui.Messages(), std::vector<std::string>{kSelectOnePerList});
}

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ConfrontationWindowTest)
#include "confrontation_window_test.moc"
