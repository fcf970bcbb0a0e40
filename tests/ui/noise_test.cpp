// Noise in the windows: the noise dialog and the title, the moves changed by noise in the
// confrontation view, and the run details whose command line repeats a GUI run through duello-cli.
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "forms/continuation_setting.h"
#include "forms/noise_setting.h"
#include "list_clicks.h"
#include "modal_driver.h"
#include "model/strategy_table.h"
#include "test_window.h"
#include "ui/grid.h"
#include "ui/views/command_line.h"
#include "ui/views/run_details_window.h"

using namespace duello;
using namespace duello::ui;
using duello::test::Click;
using duello::test::OnModal;
using duello::test::TestWindow;
using duello::test::Type;

namespace {

// Pictures of the windows for a person to look at, when DUELLO_SHOTS names a folder.
void Shot(QWidget* widget, const char* name) {
    // qgetenv gives an empty array when the variable is unset, so an ordinary test run returns
    // here and writes no pictures.
    const QByteArray folder = qgetenv("DUELLO_SHOTS");
    if (folder.isEmpty()) return;
    // The suffix picks the image format: "noise_dialog" becomes noise_dialog.png in the folder.
    // The result of save is not checked, so a picture that can't be written doesn't fail the test.
    widget->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
}

// The command line of the run details, run by the shell as pasted, gives the populations of every
// generation of the run held in w.
void RepeatsTheRun(const QString& line, const World& w) {
    // A failed check in this helper returns from the helper only: the test is marked as failed,
    // but its caller goes on. It is therefore called last, or with only independent checks after
    // it.
    QProcess shell;
    // The whole line goes to the shell as one argument after -c, so its quotes are read as they
    // would be at a prompt. The JSON option is added here because the line shown in the window
    // doesn't carry it.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line + QStringLiteral(" --format json")});
    // False after 20 seconds without an end, and also when the shell couldn't start, so the exit
    // code below belongs to a finished process.
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(shell.exitCode(), 0);
    const QJsonObject out = QJsonDocument::fromJson(shell.readAllStandardOutput()).object();
    QCOMPARE(out.value(QStringLiteral("generationCount")).toInt(), int(w.Run.trajectory.GenerationCount()));
    const QJsonArray populations = out.value(QStringLiteral("populations")).toArray();
    // The outer array has one row per generation. Its size is checked before the loop so that
    // populations[g] stays inside it.
    QCOMPARE(populations.size(), qsizetype(w.Run.trajectory.GenerationCount()));
    for (int g = 0; g < w.Run.trajectory.GenerationCount(); ++g) {
        const QJsonArray row = populations[g].toArray();
        QCOMPARE(row.size(), qsizetype(w.Run.Count()));
        // The two sides are indexed in opposite orders: the JSON by generation and then
        // participant, PopulationHistory by participant and then generation.
        for (int i = 0; i < w.Run.Count(); ++i) QCOMPARE(row[i].toInt(), int(w.Run.trajectory.PopulationHistory(i, g)));
    }
}

// The title with noise 0 and continuation 1. The tests build the longer titles by adding suffixes
// to it.
const QString kTitle = QStringLiteral("Iterated Prisoner's Dilemma Simulator");

}  // namespace

// QtTest calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the one with the same name. The slots build their own window or folders
// and share nothing, so they can be reordered or run singly. In the dialog tests OnModal is given
// its callback before the menu item is triggered, and results are carried out of the callback in
// captured locals.
class NoiseUiTest : public QObject {
    Q_OBJECT
private slots:
    void noiseDialogStoresThePercentageAndTheTitleShowsIt();
    void noiseDialogRefusalKeepsItOpen();
    void continuationDialogStoresTheEndingChanceAndTheTitleShowsIt();
    void noiseDialogCancelChangesNothing();
    void confrontationMarksTheChangedMoves();
    void confrontationOfARandomLengthShowsTheMovesPlayed();
    void runDetailsWithoutARun();
    void runDetailsCommandLineRepeatsTheGuiRun();
    void runDetailsRepeatsARunOfRandomLength();
    void runDetailsSaysWhyNoCommandLine();
    void runDetailsOfAFileInAFolderWithAnAccent();
    void commandLineProgramIsTheOneBesideUnlessPathFindsIt_data();
    void commandLineProgramIsTheOneBesideUnlessPathFindsIt();
};

void NoiseUiTest::noiseDialogStoresThePercentageAndTheTitleShowsIt() {
    TestWindow t;
    QCOMPARE(t.window->windowTitle(), kTitle);
    QAction* item = t.window->action(QStringLiteral("noise_menu"));
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("Noise"));
    // Set by hand so that the check after the dialog can show that storing a noise makes the
    // results invalid.
    t.world().ResultsValid = true;
    // The checks inside the callback run only if the dialog opens. This flag makes the test fail
    // when it doesn't.
    bool found = false;
    OnModal(
        QStringLiteral("Noise_dialog"),
        [](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
            QCOMPARE(box->text(), QStringLiteral("0"));
            Shot(d, "noise_dialog");
            Type(box, QStringLiteral("5"));
            Click(d, "Command1");
        },
        &found);
    item->trigger();
    QVERIFY(found);
    // The box takes a percentage and the world keeps a fraction: 5 becomes 0.05. QCOMPARE compares
    // doubles with a small relative tolerance, so the division needn't give the very same bits.
    QCOMPARE(t.world().Noise, 0.05);
    QVERIFY(!t.world().ResultsValid);
    QCOMPARE(t.window->windowTitle(), kTitle + QString::fromUtf8(" \xE2\x80\x94 noise 5 %"));

    // Reopened, it shows the noise; 0 takes the suffix away.
    OnModal(QStringLiteral("Noise_dialog"), [](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QCOMPARE(box->text(), QStringLiteral("5"));
        Type(box, QStringLiteral("0"));
        Click(d, "Command1");
    });
    // No flag is needed this time: if the callback hadn't run, the noise would still be 0.05 and
    // the next check would fail.
    item->trigger();
    QCOMPARE(t.world().Noise, 0.0);
    QCOMPARE(t.window->windowTitle(), kTitle);
}

void NoiseUiTest::continuationDialogStoresTheEndingChanceAndTheTitleShowsIt() {
    TestWindow t;
    QAction* item = t.window->action(QStringLiteral("continuation_menu"));
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QString::fromUtf8("Continuation\xE2\x80\xA6"));
    // Written straight into the world, past the dialog, so the title has to be refreshed by hand
    // on the next line. With a noise already there, the test can check the order of the two
    // suffixes.
    t.world().Noise = 0.05;
    t.window->UpdateTitle();
    t.world().ResultsValid = true;
    bool found = false;
    OnModal(
        QStringLiteral("Continuation_dialog"),
        [](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
            QCOMPARE(box->text(), QStringLiteral("0"));
            Type(box, QStringLiteral("1"));
            Shot(d, "continuation_dialog");
            Click(d, "Command1");
        },
        &found);
    item->trigger();
    QVERIFY(found);
    // The box asks for the chance that a meeting ends, while the world keeps the chance that it
    // goes on: 1 % gives 1 - 0.01 = 0.99, and 0 % gives 1.0.
    QCOMPARE(t.world().Continuation, 0.99);
    QVERIFY(!t.world().ResultsValid);
    // After the noise's part.
    QCOMPARE(t.window->windowTitle(),
             kTitle + QString::fromUtf8(" \xE2\x80\x94 noise 5 % \xE2\x80\x94 meetings end with probability 1 %"));

    // A refused text keeps it open; 0 then takes the part away.
    bool stillOpen = false;
    OnModal(QStringLiteral("Continuation_dialog"), [&](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QCOMPARE(box->text(), QStringLiteral("1"));
        // An ending chance of 100 % would mean a continuation of 0, which is refused.
        Type(box, QStringLiteral("100"));
        Click(d, "Command1");
        // Read between the two clicks on OK, because the second one is accepted and closes the
        // dialog.
        stillOpen = d->isVisible();
        Type(box, QStringLiteral("0"));
        Click(d, "Command1");
    });
    item->trigger();
    QVERIFY(stillOpen);
    // Exactly one message: the accepted values 1 and 0 are stored without any.
    QCOMPARE(t.ui.Messages(), std::vector<std::string>{kContinuationRefusal});
    QCOMPARE(t.world().Continuation, 1.0);
    QCOMPARE(t.window->windowTitle(), kTitle + QString::fromUtf8(" \xE2\x80\x94 noise 5 %"));
}

void NoiseUiTest::noiseDialogRefusalKeepsItOpen() {
    TestWindow t;
    bool stillOpen = false;
    OnModal(QStringLiteral("Noise_dialog"), [&](QDialog* d) {
        Type(d->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("2.555"));
        Click(d, "Command1");
        // Read inside the callback, right after the click on OK, while the dialog is sure to
        // exist. The flag starts as false, so the test also fails if the callback never runs.
        stillOpen = d->isVisible();
    });
    t.window->action(QStringLiteral("noise_menu"))->trigger();
    QVERIFY(stillOpen);
    QCOMPARE(t.ui.Messages(), std::vector<std::string>{kNoiseRefusal});
    QCOMPARE(t.world().Noise, 0.0);
}

void NoiseUiTest::noiseDialogCancelChangesNothing() {
    TestWindow t;
    // Neither the default 0 nor the typed 50 % (0.5), so both a reset and an unwanted store would
    // show.
    t.world().Noise = 0.1;
    t.world().ResultsValid = true;
    OnModal(QStringLiteral("Noise_dialog"), [](QDialog* d) {
        Type(d->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("50"));
        // Command2 is the cancel button of this dialog; Command1 is OK.
        Click(d, "Command2");
    });
    t.window->action(QStringLiteral("noise_menu"))->trigger();
    QCOMPARE(t.world().Noise, 0.1);
    QVERIFY(t.world().ResultsValid);
}

void NoiseUiTest::confrontationMarksTheChangedMoves() {
    TestWindow t;
    World& w = t.world();
    w.Noise = 0.2;
    // A fixed seed gives the same changed moves in every run, so the minimum counts at the end
    // can't fail by chance.
    w.Rng.Seed(3);
    const int tft = FindByName(w.StrategyTable, "tit for tat");
    const int allC = FindByName(w.StrategyTable, "always cooperate");
    // FindByName gives a negative index for a name it doesn't find. The indexes are used below as
    // rows of the two lists, which therefore have to follow the order of the strategy table.
    QVERIFY(tft >= 0 && allC >= 0);
    // The checks on each cell would also pass if no move were marked, or if all were. The counts
    // rule out both.
    int changed = 0, unchanged = 0;
    OnModal(QStringLiteral("confront"), [&](QDialog* d) {
        auto* left = d->findChild<QListWidget*>(QStringLiteral("Liste_des_strategies"));
        auto* right = d->findChild<QListWidget*>(QStringLiteral("List1"));
        left->setCurrentRow(tft);
        right->setCurrentRow(allC);
        Click(d, "Command2");
        auto* grid = d->findChild<Grid*>(QStringLiteral("Grid1"));
        // Rows 1 and 2 hold the moves of the two players, and columns 1 to 30 the moves of the
        // meeting, so 2 x 30 = 60 cells are looked at. Row 0 and column 0 are left out.
        for (int row = 1; row <= 2; ++row) {
            for (int k = 1; k <= 30; ++k) {
                // A failed check here leaves the callback, not the test function, so the clicks
                // further down are then skipped.
                QTableWidgetItem* item = grid->CellItem(row, k);
                QVERIFY(item);
                const QString move = item->text().trimmed();
                // The tooltip is what tells a changed move from an unchanged one; the colour is
                // then checked against it.
                const bool marked = !item->toolTip().isEmpty();
                if (marked) {
                    // The intended move is the other letter; the colour differs from an unchanged move's.
                    QCOMPARE(item->toolTip(),
                             QStringLiteral("intended ") + (move == QStringLiteral("C") ? QChar('D') : QChar('C')));
                    QVERIFY(item->foreground().style() != Qt::NoBrush);
                    ++changed;
                } else {
                    // NoBrush is the foreground of an item that was given no colour of its own.
                    QCOMPARE(item->foreground().style(), Qt::NoBrush);
                    ++unchanged;
                }
            }
        }
        Shot(d, "confrontation_noise");
        // Without noise nothing is marked any more.
        w.Noise = 0;
        // The meeting is played again in the same dialog and grid, so marks left over from the
        // noisy meeting would be found here.
        Click(d, "Command2");
        for (int k = 1; k <= 30; ++k) QCOMPARE(grid->CellItem(1, k)->toolTip(), QString());
        Click(d, "Command1");
    });
    t.window->action(QStringLiteral("meeting"))->trigger();
    // With noise 0.2 about 12 of the 60 moves are expected to change. The limits are loose on
    // purpose of the check: both kinds must occur in number, whatever the exact draws.
    QVERIFY(changed > 3);
    QVERIFY(unchanged > 20);
}

void NoiseUiTest::confrontationOfARandomLengthShowsTheMovesPlayed() {
    TestWindow t;
    World& w = t.world();
    w.Continuation = 0.9;
    w.Rng.Seed(2);
    const int tft = FindByName(w.StrategyTable, "tit for tat");
    const int allC = FindByName(w.StrategyTable, "always cooperate");
    QVERIFY(tft >= 0 && allC >= 0);
    // Starts at 0 so that the final check fails if the callback never runs.
    int columns = 0;
    OnModal(QStringLiteral("confront"), [&](QDialog* d) {
        d->findChild<QListWidget*>(QStringLiteral("Liste_des_strategies"))->setCurrentRow(tft);
        d->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(allC);
        Click(d, "Command2");
        // A full meeting of 30 moves would give 30 + 2 = 32 columns, so fewer than 32 means that
        // it ended early.
        columns = d->findChild<Grid*>(QStringLiteral("Grid1"))->Cols();
        Shot(d, "confrontation_continuation");
        Click(d, "Command1");
    });
    t.window->action(QStringLiteral("meeting"))->trigger();
    // Seed 2 ends the meeting before its 30 moves: the grid holds those moves and its two edge columns.
    QVERIFY(columns > 2 && columns < 32);
}

void NoiseUiTest::runDetailsWithoutARun() {
    TestWindow t;
    QAction* item = t.window->action(QStringLiteral("run_details"));
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("run details"));
    // The item stays enabled without a run and answers with a message instead of a window, so no
    // callback is set up here.
    item->trigger();
    QCOMPARE(t.ui.Messages(), std::vector<std::string>{"No run has been made yet: run a selection first."});
}

// A random meeting of the window, under noise and after draws taken before it, repeated through
// the command line its run details give, run by the shell: the same populations in every generation.
// A run of the window under noise (and, below 1, meetings that end at random), repeated by the
// command line of its run details.
static void RepeatTheGuiRun(double continuation, const char* shot) {
    // Shared by two tests: a continuation of 1 leaves the length of meetings alone, and a value
    // below 1 lets them end at random. The text checks expect 0.97 for the second case, so another
    // value needs those strings changed too.
    TestWindow t;
    World& w = t.world();
    w.Noise = 0.05;
    w.Continuation = continuation;
    w.Rng.Seed(-1234);
    // The run then starts in the middle of the random sequence, and the seed alone can't repeat
    // it: the command line must also bring the generator to the same place.
    for (int i = 0; i < 7; ++i) w.Rng.Next();
    // Only the populations are random. Invented strategies would leave the run without a command
    // line, as runDetailsSaysWhyNoCommandLine checks.
    w.RandomMeeting.RandomPopulations = true;
    w.RandomMeeting.MaxStrategies = 8;
    Click(t.window.get(), "Command1");
    // QTRY_VERIFY keeps the event loop running while it waits, so the run may finish after the
    // click has returned.
    QTRY_VERIFY(w.ResultsValid);
    // More than 7: the draws above are counted, and at least one more that was taken after them.
    QVERIFY(w.Run.def.start.skip > 7);

    QString line;
    bool found = false;
    OnModal(
        QStringLiteral("run_details"),
        [&](QDialog* d) {
            auto* window = qobject_cast<RunDetailsWindow*>(d);
            // The cast gives null for a dialog of another class, so it is checked before use.
            QVERIFY(window);
            QVERIFY(window->copyButton()->isEnabled());
            line = window->commandLine()->toPlainText();
            QVERIFY(window->details()->toPlainText().contains(QStringLiteral("Noise: 5 %")));
            // A continuation of 0.97 is shown as its complement, 1 - 0.97 = 3 %, with the stored
            // value beside it.
            if (continuation < 1)
                QVERIFY(window->details()->toPlainText().contains(
                    QStringLiteral("Meetings end after each move with probability 3 % (continuation 0.97)")));
            Shot(d, shot);
            QTest::mouseClick(window->copyButton(), Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(), line);
            Click(d, "OK");
        },
        &found);
    t.window->action(QStringLiteral("run_details"))->trigger();
    // Waiting here also keeps line and found alive until the callback, which holds references to
    // them, has run.
    QTRY_VERIFY(found);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The tests' duello-cli is beside them and not on PATH: the line names it by its path.
    const QString cli = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("duello-cli"));
    // ShellWord puts the path in the form the shell needs, so the test also holds in a build
    // folder whose name has to be quoted.
    QVERIFY2(line.startsWith(QString::fromStdString(ShellWord(cli.toStdString())) + QStringLiteral(" tournament ")),
             qPrintable(line));
    QVERIFY(line.contains(QStringLiteral(" --noise 0.05")));
    // Compares two truth values: the option must be there for 0.97 and must be absent for 1.
    QCOMPARE(line.contains(QStringLiteral(" --continuation 0.97")), continuation < 1);

    RepeatsTheRun(line, w);
}

void NoiseUiTest::runDetailsCommandLineRepeatsTheGuiRun() { RepeatTheGuiRun(1, "run_details"); }

void NoiseUiTest::runDetailsRepeatsARunOfRandomLength() { RepeatTheGuiRun(0.97, "run_details_continuation"); }

void NoiseUiTest::runDetailsSaysWhyNoCommandLine() {
    TestWindow t;
    World& w = t.world();
    // Invented strategies were never saved in a definition file.
    w.RandomMeeting.RandomStrategies = true;
    Click(t.window.get(), "Command1");
    QTRY_VERIFY(w.ResultsValid);
    OnModal(QStringLiteral("run_details"), [](QDialog* d) {
        auto* window = qobject_cast<RunDetailsWindow*>(d);
        QVERIFY(window);
        // With no command to give, the box holds the reason instead, and the copy button is off so
        // that the reason can't be pasted as a command.
        QVERIFY(!window->copyButton()->isEnabled());
        QVERIFY(window->commandLine()->toPlainText().contains(QStringLiteral("was never saved")));
        Click(d, "OK");
    });
    t.window->action(QStringLiteral("run_details"))->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// A start-up file "jos\u00e9.def" in a folder "jos\u00e9": the details show its path as it is, and
// the command line they give reads that file and repeats the run.
void NoiseUiTest::runDetailsOfAFileInAFolderWithAnAccent() {
    // Declared before the window so that it is destroyed after it: the folder and the file exist
    // for as long as the window does.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("jos\u00e9"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("jos\u00e9.def"));
    QVERIFY(QFile::copy(QDir(QStringLiteral(DUELLO_DATA_DIR)).filePath(QStringLiteral("default.def")), file));
    // The path goes on as bytes in a std::string, and encodeName gives those the file system uses.
    // A conversion to Latin-1 would name another file wherever names are UTF-8.
    TestWindow t(test::Reading(QFile::encodeName(file).toStdString()));
    ScriptedUi& ui = t.ui;
    MainWindow& window = *t.window;
    World& w = window.world();
    // Shows that the copied file was really read, before a selection is drawn from its strategies.
    QVERIFY(w.StrategyCount() > 2);
    w.Rng.Seed(-99);
    w.RandomMeeting.RandomPopulations = true;
    w.RandomMeeting.MaxStrategies = 5;
    Click(&window, "Command1");
    QTRY_VERIFY(w.ResultsValid);

    QString line, details;
    bool found = false;
    OnModal(
        QStringLiteral("run_details"),
        [&](QDialog* d) {
            auto* shown = qobject_cast<RunDetailsWindow*>(d);
            QVERIFY(shown);
            details = shown->details()->toPlainText();
            line = shown->commandLine()->toPlainText();
            // When the button is off, the box says why, so its text is printed with the failure.
            QVERIFY2(shown->copyButton()->isEnabled(), qPrintable(line));
            Shot(d, "run_details_accent");
            QTest::mouseClick(shown->copyButton(), Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(), line);
            Click(d, "OK");
        },
        &found);
    window.action(QStringLiteral("run_details"))->trigger();
    QTRY_VERIFY(found);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(details.contains(file), qPrintable(details));
    // The path must stand whole between single quotes, with its accents unchanged.
    QVERIFY2(line.contains(QStringLiteral("--def '") + file + QStringLiteral("'")), qPrintable(line));
    // The text can look right and still name the wrong bytes; running it shows that the shell and
    // duello-cli find the file.
    RepeatsTheRun(line, w);
    QVERIFY(ui.Messages().empty());
}

// The folder of the program holds a duello-cli (or not); PATH finds that one, another one, or none.
void NoiseUiTest::commandLineProgramIsTheOneBesideUnlessPathFindsIt_data() {
    QTest::addColumn<bool>("beside");    // an executable duello-cli in the program's folder
    QTest::addColumn<QString>("path");   // PATH: "program", "other" (another duello-cli), "none"
    QTest::addColumn<bool>("fullPath");  // the line starts with the path of the one beside
    QTest::newRow("beside, not on PATH") << true << "none" << true;
    QTest::newRow("beside, on PATH") << true << "program" << false;
    // The bare name would start the other program here, because the shell takes the first match on
    // PATH. The full path is needed although the right folder is on PATH as well.
    QTest::newRow("beside, another first on PATH") << true << "other:program" << true;
    QTest::newRow("beside, PATH empty") << true << "" << true;
    // With no program beside, the bare name is given whether PATH finds one or not.
    QTest::newRow("none beside") << false << "other" << false;
    QTest::newRow("none beside, nothing on PATH") << false << "none" << false;
}

void NoiseUiTest::commandLineProgramIsTheOneBesideUnlessPathFindsIt() {
    QFETCH(bool, beside);
    QFETCH(QString, path);
    QFETCH(bool, fullPath);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The space in the name shows that CliProgramWord returns the plain path: the expected value
    // below has no quotes.
    const QString programFolder = temp.filePath(QStringLiteral("my programs"));
    const QString otherFolder = temp.filePath(QStringLiteral("other"));
    const QString emptyFolder = temp.filePath(QStringLiteral("none"));
    for (const QString& folder : {programFolder, otherFolder, emptyFolder}) QVERIFY(QDir().mkpath(folder));
    auto makeProgram = [](const QString& folder) {
        QFile file(QDir(folder).filePath(QStringLiteral("duello-cli")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // Writing the file doesn't make it executable; the owner's bit is added so that it counts
        // as a program.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    };
    if (beside) makeProgram(programFolder);
    // Made for every row, so whether it is found depends on PATH alone.
    makeProgram(otherFolder);
    QStringList folders;
    // The words of the row become folders: "other:program" gives the other folder, a colon, then
    // the program's folder. Empty parts are skipped, so an empty text gives an empty PATH and not
    // one with the "none" folder.
    for (const QString& part : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << (part == QStringLiteral("program") ? programFolder
                    : part == QStringLiteral("other") ? otherFolder
                                                      : emptyFolder);
    const std::string word = CliProgramWord(programFolder, folders.join(QLatin1Char(':')));
    const std::string full =
        QFile::encodeName(QDir(programFolder).filePath(QStringLiteral("duello-cli"))).toStdString();
    QCOMPARE(QString::fromStdString(word), QString::fromStdString(fullPath ? full : std::string("duello-cli")));
}

QTEST_MAIN(NoiseUiTest)
#include "noise_test.moc"
