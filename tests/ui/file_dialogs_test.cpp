// The four file dialogs and the main window's file commands, driven through their controls.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "files/file_names.h"
#include "files/meeting_file.h"
#include "files/strategy_files.h"
#include "port/ui.h"
#include "test_window.h"
#include "ui/files/load_meeting_dialog.h"
#include "ui/files/load_strategies_dialog.h"
#include "ui/files/save_file_dialog.h"
#include "ui/grid.h"
#include "ui/main/main_window.h"
#include "ui/qt_text.h"

using namespace duello;
using namespace duello::ui;

namespace {

// Saves a picture of the widget when DUELLO_SHOTS names a folder (to look at the windows).
void Snapshot(QWidget* w, const char* name) {
    // qgetenv gives an empty array when the variable is unset, so a normal run takes no picture.
    // The result of save() is ignored: a folder that can't be written doesn't fail a test.
    const QByteArray dir = qgetenv("DUELLO_SHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// Runs action on the modal dialog opened next, once it is open; the action closes it.
void WhenModal(std::function<void(QWidget*)> action) {
    // Must be called before the step that opens the dialog. That step blocks in the dialog's own
    // event loop, and this timer still fires there, every 5 ms, until a modal widget is active.
    // The action is copied into the connection because this function returns long before it runs.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, since the action may process events and a further
            // tick would start it a second time. deleteLater keeps the timer, and the captured
            // action with it, alive until this call has returned.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// Keeps the order of the rows, so comparing the result with an expected list checks the sorting as
// well as the names.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Selects by code rather than by mouse, so it also works on rows that aren't scrolled into view. A
// failed QVERIFY2 marks the test as failed but returns from this helper only; the caller goes on.
void Choose(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    list->setCurrentItem(found.first());
}

void DoubleClick(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // visualItemRect is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list itself. The list has to be laid out for this, so the tests show the
    // dialog before they double-click.
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Looks up the object name, not the caption: in the strategies dialog the button named "OK" reads
// "Replace". Gives null when the dialog has no such button.
QPushButton* Button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Turns a Qt path into the byte string the callbacks and the World records use, in the encoding Qt
// uses for file names, so both sides of a comparison are encoded alike.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name. The tests share only dir_, which is filled once and then only listed. Tests that write
// files make a temporary folder of their own, so the lists expected from dir_ hold in any order of
// running.
class FileDialogsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Leaves an empty file. The content is of no interest, as the tests that use dir_ check only
    // names and the paths handed to callbacks.
    void Touch(const QString& name) {
        QFile f(Path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    /// A start reading data/default.def as a definition file named on the command line.
    static test::TestStart DefaultDef() { return test::Reading(DUELLO_DATA_DIR "/default.def"); }

private slots:
    // Qt Test runs this once before all the tests and skips them if it fails.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The last three names must appear in no list: "notes.txt" has another extension, "def"
        // has no dot, and "m.met.txt" has .met only in the middle.
        for (const char* name : {"a.def", "B.DEF", "c.Def", "x.met", "Y.MET", "notes.txt", "def", "m.met.txt"})
            Touch(QString::fromLatin1(name));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
        // A folder whose name ends like a definition file: it belongs in the directory list and
        // must stay out of the file list.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.def")));
    }

    void fileListsShowTheirExtensionInAnyLetterCase_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("files");
        // The expected order ignores letter case. Sorting by character code would put "B.DEF"
        // before "a.def".
        QTest::newRow("definition files") << ".def" << QStringList{"a.def", "B.DEF", "c.Def"};
        QTest::newRow("meeting files") << ".met" << QStringList{"x.met", "Y.MET"};
    }
    void fileListsShowTheirExtensionInAnyLetterCase() {
        QFETCH(QString, extension);
        QFETCH(QStringList, files);
        FileSelector selector(QStringLiteral("selector"), QStringLiteral("t"), extension);
        selector.SetFolder(dir_.path());
        QCOMPARE(Items(selector.file1()), files);
    }

    void driveListOffersTheVolumeRoots() {
        // The callback is never reached here, since the test presses no button.
        LoadMeetingDialog dialog([](const std::string&) { return false; });
        QComboBox* drive1 = dialog.findChild<QComboBox*>(QStringLiteral("Drive1"));
        QVERIFY(drive1);
        QCOMPARE(drive1->itemText(0), QStringLiteral("/"));
        dialog.SetFolder(dir_.path());
        // The entry's data holds the root path. Only a prefix is asked for, because the temporary
        // folder may lie on a volume mounted somewhere other than "/".
        const QString root = drive1->currentData().toString();
        QVERIFY2(dir_.path().startsWith(root), qPrintable(root));
        // Choosing the root drive shows the root folder.
        drive1->setCurrentIndex(0);
        // setCurrentIndex doesn't emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand.
        emit drive1->activated(0);
        QCOMPARE(dialog.Folder(), QStringLiteral("/"));
    }

    void directoryListShowsAncestorsAndSubfoldersAndOpensThem() {
        SaveFileDialog dialog(SaveFileDialog::Kind::kMeeting, {});
        dialog.SetFolder(dir_.path());
        QTreeWidget* dir1 = dialog.findChild<QTreeWidget*>(QStringLiteral("Dir1"));
        QVERIFY(dir1);
        // The tree has a single top item, the root. Below it comes the chain of ancestors down to
        // the current folder, whose children are its subfolders.
        QCOMPARE(dir1->topLevelItemCount(), 1);
        QCOMPARE(dir1->topLevelItem(0)->text(0), QStringLiteral("/"));
        QTreeWidgetItem* current = dir1->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), QDir(dir_.path()).dirName());
        QStringList children;
        for (int i = 0; i < current->childCount(); ++i) children << current->child(i)->text(0);
        // Plain files are left out, and the order is fixed, which lets the next step take child(1)
        // as "sub".
        QCOMPARE(children, (QStringList{"folder.def", "sub"}));
        // Emitted directly because whether a single or a double click activates an item depends on
        // the platform's style.
        emit dir1->itemActivated(current->child(1), 0);
        QCOMPARE(dialog.Folder(), Path("sub"));
        QVERIFY(Items(dialog.file1()).isEmpty());
        // Back up through the parent in the chain.
        emit dir1->itemActivated(dir1->currentItem()->parent(), 0);
        QCOMPARE(dialog.Folder(), dir_.path());
        // The dialog was made for meetings, so the three definition files in the same folder
        // aren't listed.
        QCOMPARE(Items(dialog.file1()), (QStringList{"x.met", "Y.MET"}));
    }

    void aRefusedNameKeepsTheSaveDialogOpen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refused");
        // The program's messages are Windows-1252 bytes. Keeping them as a QByteArray carries them
        // to the comparison without a conversion.
        QTest::addColumn<QByteArray>("message");  // Windows-1252
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("written");
        // These two rows pin the limits on a strategy file name: three letters are refused and
        // four accepted, nine refused and eight accepted. The extension is added to the typed
        // name, so "abcd" is written as "abcd.DEF".
        QTest::newRow("strategies, three letters")
            << int(SaveFileDialog::Kind::kStrategies) << "abc" << QByteArray(kNameTooShort) << "abcd"
            << "abcd.DEF";
        QTest::newRow("strategies, nine letters")
            << int(SaveFileDialog::Kind::kStrategies) << "abcdefghi" << QByteArray(kNameTooLong) << "abcdefgh"
            << "abcdefgh.DEF";
        // With the extension taken away nothing is left of the name, so it is refused; "trio" gets
        // the extension added.
        QTest::newRow("meeting, .met alone")
            << int(SaveFileDialog::Kind::kMeeting) << ".met" << QByteArray(kIncorrectFileName) << "trio"
            << "trio.met";
    }
    void aRefusedNameKeepsTheSaveDialogOpen() {
        QFETCH(int, kind);
        QFETCH(QString, refused);
        QFETCH(QByteArray, message);
        QFETCH(QString, accepted);
        QFETCH(QString, written);
        QTemporaryDir out;
        World w;
        // The source file is filled in because a participant without one counts as not saved,
        // which would stop a meeting from being written.
        w.StrategyTable = {StrategyRecord{"tit for tat", 2, "CCDCD", 100, "", "t.def"}};
        w.Selection = {w.StrategyTable[0], w.StrategyTable[0]};
        ScriptedUi ui;
        // The callback's answer decides whether the dialog closes: true accepts it, false leaves
        // it open for another try. The real save functions run here, so the refusals and the
        // written files are theirs.
        SaveFileDialog dialog(static_cast<SaveFileDialog::Kind>(kind),
                              [&](const std::string& folder, const std::string& name, const std::string& comment) {
                                  return kind == int(SaveFileDialog::Kind::kStrategies)
                                             ? SaveStrategies(w, ui, folder, name, comment)
                                             : SaveMeeting(w, ui, folder, name, comment);
                              });
        dialog.SetFolder(out.path());
        dialog.show();
        QLineEdit* text1 = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(text1);
        QVERIFY(text1->text().isEmpty());
        QVERIFY(dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->toPlainText().isEmpty());
        QTest::keyClicks(text1, refused);
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Comparing the whole list also proves that the refusal was reported just once.
        QCOMPARE(ui.Messages(), std::vector<std::string>{message.toStdString()});
        QVERIFY(QDir(out.path()).isEmpty());
        // keyClicks adds to the text already there. Without this, the first row would try
        // "abcabcd" instead of "abcd".
        text1->clear();
        QTest::keyClicks(text1, accepted);
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Any closed dialog is hidden, so the result is needed to tell an accepted one from a
        // cancelled one.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(QDir(out.path()).filePath(written)));
    }

    void textOutsideWindows1252KeepsTheSaveDialogOpen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("message");
        const QString lacks = QStringLiteral(": DUELLO keeps its texts in Windows-1252, which has no such character.");
        const int strategies = int(SaveFileDialog::Kind::kStrategies), meeting = int(SaveFileDialog::Kind::kMeeting);
        // Both characters lie outside Windows-1252, but the message names only the first, U+65E5.
        QTest::newRow("strategies, name in Chinese") << strategies << "日本"
                                                     << ""
                                                     << "The file name can't hold the character U+65E5" + lacks;
        QTest::newRow("strategies, comment with a check mark") << strategies << "mine"
                                                               << "ok \u2713"
                                                               << "The comment can't hold the character U+2713" + lacks;
        QTest::newRow("meeting, name in Greek") << meeting << "Ωmega"
                                                << ""
                                                << "The file name can't hold the character U+03A9" + lacks;
        // The emoji takes two UTF-16 units in a QString. The message must give the whole code
        // point, U+1F600, not one of its halves. The line break before it is no reason for
        // refusal.
        QTest::newRow("meeting, comment with an emoji") << meeting << "trio"
                                                        << "first\nthen 😀"
                                                        << "The comment can't hold the character U+1F600" + lacks;
    }
    void textOutsideWindows1252KeepsTheSaveDialogOpen() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, comment);
        QFETCH(QString, message);
        QTemporaryDir out;
        World w;
        w.StrategyTable = {StrategyRecord{"tit for tat", 2, "CCDCD", 100, "", "t.def"}};
        w.Selection = {w.StrategyTable[0], w.StrategyTable[0]};
        ScriptedUi ui;
        // Counts the calls of the callback. It must stay at 0, since the dialog has to refuse such
        // text itself, through the ui passed as its last argument, before anything is handed on
        // for saving.
        int saves = 0;
        SaveFileDialog dialog(
            static_cast<SaveFileDialog::Kind>(kind),
            [&](const std::string& folder, const std::string& typed, const std::string& text) {
                ++saves;
                return kind == int(SaveFileDialog::Kind::kStrategies) ? SaveStrategies(w, ui, folder, typed, text)
                                                                      : SaveMeeting(w, ui, folder, typed, text);
            },
            nullptr, &ui);
        dialog.SetFolder(out.path());
        dialog.show();
        dialog.text1()->setText(name);
        dialog.text2()->setPlainText(comment);
        QTest::mouseClick(Button(&dialog, "Command1"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(saves, 0);
        QCOMPARE(ui.Messages(), std::vector<std::string>{FromQt(message)});
        QVERIFY(QDir(out.path()).isEmpty());
        // The refused text stays in both fields, so the user can correct it rather than type it
        // again.
        QCOMPARE(dialog.text1()->text(), name);
        QCOMPARE(dialog.text2()->toPlainText(), comment);
    }

    void aClickedFileGivesItsNameAndADoubleClickSavesStrategies() {
        QString savedName;
        SaveFileDialog dialog(SaveFileDialog::Kind::kStrategies,
                              [&](const std::string& folder, const std::string& name, const std::string& comment) {
                                  savedName = QString::fromStdString(name);
                                  // Answers true only for the right folder and for a comment whose
                                  // "\n" has become "\r\n". Anything else would keep the dialog
                                  // open and fail the visibility check below.
                                  return folder == Native(dir_.path()) && comment == "one\r\ntwo";
                              });
        dialog.SetFolder(dir_.path());
        dialog.show();
        QListWidget* file1 = dialog.file1();
        Choose(file1, QStringLiteral("B.DEF"));
        QCOMPARE(dialog.text1()->text(), QStringLiteral("B.DEF"));
        dialog.text2()->setPlainText(QStringLiteral("one\ntwo"));
        // Double-clicks another file than the one selected, so the saved name must come from the
        // row clicked and not from the "B.DEF" already in the field.
        DoubleClick(file1, QStringLiteral("c.Def"));
        QCOMPARE(savedName, QStringLiteral("c.Def"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void theLoadDialogReplacesAddsOrCancels_data() {
        // Holds the object name of the button to press, or "double" for a double click on the
        // file.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Replace") << "OK"
                                 << "a.def"
                                 << "replace a.def";
        QTest::newRow("Add") << "Command2"
                             << "B.DEF"
                             << "add B.DEF";
        // Pressing Replace with nothing selected still calls the reader, with an empty name, hence
        // the space at the end of the expected text.
        QTest::newRow("Replace without a file") << "OK"
                                                << ""
                                                << "replace ";
        QTest::newRow("double click") << "double"
                                      << "c.Def"
                                      << "replace c.Def";
        // Neither reader may be called, even though a file is selected, so the record stays empty.
        QTest::newRow("Cancel") << "Command1"
                                << "a.def"
                                << "";
    }
    void theLoadDialogReplacesAddsOrCancels() {
        QFETCH(QString, how);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QString called;
        // Makes the two callbacks, each of which records its own label and the file name. The
        // label is captured by value because the parameter is gone once the callback has been
        // returned; the rest is captured by reference.
        auto reader = [&](const char* what) {
            return [&, what](const std::string& folder, const std::string& name) {
                QCOMPARE(folder, Native(dir_.path()));
                called = QString::fromLatin1(what) + QLatin1Char(' ') + QString::fromStdString(name);
            };
        };
        LoadStrategiesDialog dialog(reader("replace"), reader("add"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Definition file selection"));
        QCOMPARE(Button(&dialog, "OK")->text(), QStringLiteral("Replace"));
        QVERIFY(Button(&dialog, "OK")->isDefault());
        dialog.SetFolder(dir_.path());
        dialog.show();
        if (how == "double") {
            DoubleClick(dialog.file1(), file);
        } else {
            if (!file.isEmpty()) Choose(dialog.file1(), file);
            QTest::mouseClick(Button(&dialog, how.toLatin1().constData()), Qt::LeftButton);
        }
        QCOMPARE(called, expected);
        // These callbacks return nothing, so unlike the save and meeting dialogs this one closes
        // after every row's action.
        QVERIFY(!dialog.isVisible());
    }

    void theLoadMeetingDialogStaysOpenUntilAMeetingIsRead() {
        std::vector<std::string> paths;
        // Captured by reference, so changing it later changes what the same dialog is told: first
        // that no meeting was read, then that one was.
        bool answer = false;
        LoadMeetingDialog dialog([&](const std::string& path) {
            paths.push_back(path);
            return answer;
        });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Meeting file selection"));
        dialog.SetFolder(dir_.path());
        dialog.show();
        QTest::mouseClick(Button(&dialog, "OK"), Qt::LeftButton);  // no file selected
        Choose(dialog.file1(), QStringLiteral("Y.MET"));
        QTest::mouseClick(Button(&dialog, "OK"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        answer = true;
        DoubleClick(dialog.file1(), QStringLiteral("x.met"));
        QVERIFY(!dialog.isVisible());
        // With no file selected the path is the folder followed by "/" and an empty name. The
        // callback still gets it, and its false answer keeps the dialog open.
        QCOMPARE(paths,
                 (std::vector<std::string>{Native(dir_.path()) + "/", Native(Path("Y.MET")), Native(Path("x.met"))}));
    }

    // Save the strategies, save a meeting, start again, load the meeting: it is computed.
    void strategiesAndAMeetingSurviveARestart() {
        QTemporaryDir out;
        {
            // The inner block destroys the first window before the second is made, so only the
            // files in the outer folder carry anything over.
            test::TestWindow first(DefaultDef());
            ScriptedUi& ui = first.ui;
            MainWindow& window = *first.window;
            window.show();
            World& w = window.world();
            QVERIFY(w.StrategyCount() >= 3);
            // The picked strategies aren't neighbours in the table, so a meeting restored by
            // position instead of by name would show the wrong ones.
            for (int i : {0, 2, 7}) w.Selection.push_back(w.StrategyTable[static_cast<std::size_t>(i)]);
            // A value to recognise after the restart: it must come back in row 2 of the grid.
            w.Selection[1].Population = 40;
            QVERIFY(window.action(QStringLiteral("save_strats"))->isEnabled());

            // Set up before the trigger below, which doesn't return until the dialog has closed.
            // For the same reason the action can capture local variables by reference.
            WhenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<SaveFileDialog*>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), QStringLiteral("Saisie_save_strat"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Save strategies definions"));
                dialog->SetFolder(out.path());
                QTest::keyClicks(dialog->text1(), QStringLiteral("mine"));
                dialog->text2()->setPlainText(QStringLiteral("my strategies"));
                Snapshot(dialog, "Saisie_save_strat");
                QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
            });
            window.action(QStringLiteral("save_strats"))->trigger();
            const std::string def = Native(QDir(out.path()).filePath(QStringLiteral("mine.DEF")));
            QVERIFY(QFile::exists(QString::fromStdString(def)));
            // Saving the strategies also points each participant at the new file. The meeting
            // saved next depends on this, as it refuses participants without a source file.
            for (const auto& p : w.Selection) QCOMPARE(p.SourceFile, def);

            WhenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<SaveFileDialog*>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), QStringLiteral("Saisie_save_meet"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Save meeting"));
                QCOMPARE(dialog->Folder(), out.path());  // the folder used last
                QTest::keyClicks(dialog->text1(), QStringLiteral("trio"));
                dialog->text2()->setPlainText(QStringLiteral("three\nof them"));
                Snapshot(dialog, "Saisie_save_meet");
                QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
            });
            window.action(QStringLiteral("save_meeting"))->trigger();
            QVERIFY(QFile::exists(QDir(out.path()).filePath(QStringLiteral("trio.met"))));
            QVERIFY(ui.Messages().empty());
        }

        test::TestWindow second(DefaultDef());
        ScriptedUi& again = second.ui;
        MainWindow& window = *second.window;
        window.show();
        // A copy, not a reference: reading the meeting replaces the table, which afterwards holds
        // just the meeting's three strategies.
        const std::vector<StrategyRecord> table = window.world().StrategyTable;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<LoadMeetingDialog*>(modal);
            QVERIFY(dialog);
            dialog->SetFolder(out.path());
            Choose(dialog->file1(), QStringLiteral("trio.met"));
            Snapshot(dialog, "Saisie_load_meet");
            QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        });
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
        // The comment's line breaks reach the question as "\r", with one more in front and blank
        // lines before the question itself.
        QCOMPARE(again.Questions(),
                 std::vector<std::string>{"\rthree\rof them\r\r\rDo you want to read this meeting ?"});
        const World& w = window.world();
        QCOMPARE(w.SelectionCount(), 3);
        QCOMPARE(w.StrategyCount(), 3);
        QCOMPARE(w.Selection[0].Name, table[0].Name);
        QCOMPARE(w.Selection[1].Name, table[2].Name);
        QCOMPARE(w.Selection[2].Definition, table[7].Definition);
        QVERIFY(w.ResultsValid);  // computed at once
        Grid* grid = window.meetingGrid();
        // One heading row and three participants. Column 0 holds the name and column 1 the
        // population.
        QCOMPARE(grid->Rows(), 4);
        QCOMPARE(grid->Cell(2, 0), QString::fromStdString(table[2].Name));
        QCOMPARE(grid->Cell(2, 1), QStringLiteral("40"));
    }

    void aMissingSecondParticipantLeavesOneRow() {
        QTemporaryDir out;
        QFile met(QDir(out.path()).filePath(QStringLiteral("m.met")));
        QVERIFY(met.open(QIODevice::WriteOnly));
        // Written by hand because the program wouldn't save such a meeting: "nobody" doesn't occur
        // in default.def. Each participant takes three lines: name, definition file and
        // population.
        met.write(
            "meeting file type\r\nbegining of comment:\r\nx\r\nend of comment\r\n100\r\n3\r\n0\r\n5\r\n1\r\n"
            "tit for tat\r\n" DUELLO_DATA_DIR "/default.def\r\n 100 \r\nnobody\r\n" DUELLO_DATA_DIR
            "/default.def\r\n 100 \r\n");
        // Closing writes out the buffered text, which LoadMeeting needs to find on disk.
        met.close();
        test::TestWindow t(DefaultDef());
        ScriptedUi& ui = t.ui;
        MainWindow& window = *t.window;
        // An unknown participant doesn't make the load fail. It is reported and left out, so the
        // grid has the heading and one row.
        QVERIFY(window.LoadMeeting(Native(met.fileName()), true));
        QCOMPARE(ui.Messages().at(0), std::string("Strategie nobody not found!"));
        QCOMPARE(window.meetingGrid()->Rows(), 2);
        QCOMPARE(window.meetingGrid()->Cell(1, 0), QStringLiteral("tit for tat"));
        QCOMPARE(window.world().StrategyCount(), 1);
    }

    void aMeetingNamedOnTheCommandLineIsReadWithoutTheQuestion() {
        test::TestStart start = DefaultDef();
        start.meetingFile = DUELLO_DATA_DIR "/gradual.met";
        test::TestWindow t(start);
        ScriptedUi& ui = t.ui;
        MainWindow& window = *t.window;
        window.show();
        // Keeps the event loop running until the rows appear, so the meeting may be read some time
        // after show(). Seven rows are the heading and six participants.
        QTRY_COMPARE(window.meetingGrid()->Rows(), 7);
        QCOMPARE(window.meetingGrid()->Cell(1, 0), QStringLiteral("gradual"));
        QCOMPARE(window.world().MeetingLength, int16_t{200});
        QVERIFY(window.world().ResultsValid);
        QVERIFY(ui.Questions().empty());
    }

    void replaceResetsTheParametersAndShowsTheKeptSelection() {
        test::TestWindow t(DefaultDef());
        ScriptedUi& ui = t.ui;
        MainWindow& window = *t.window;
        window.show();
        World& w = window.world();
        w.Selection = {w.StrategyTable[0], w.StrategyTable[1]};
        // The selection was changed directly in the World, so the grid has to be refilled by hand.
        window.FillMeetingGrid();
        QCOMPARE(window.meetingGrid()->Rows(), 3);
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<LoadStrategiesDialog*>(modal);
            QVERIFY(dialog);
            dialog->SetFolder(QStringLiteral(DUELLO_DATA_DIR));
            Choose(dialog->file1(), QStringLiteral("default.def"));
            Snapshot(dialog, "Saisie_load_strat");
            QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        });
        window.action(QStringLiteral("load_strats"))->trigger();
        QCOMPARE(ui.Questions().size(), std::size_t{1});
        // The source is recorded as the bare file name, without the folder chosen in the dialog.
        QCOMPARE(w.StrategyTable.front().SourceFile, std::string("default.def"));
        QCOMPARE(w.MeetingLength, int16_t{1000});
        QCOMPARE(w.SelectionCount(), 2);  // the selection itself is kept, and shown with its names
        QCOMPARE(window.meetingGrid()->Rows(), 3);
        QCOMPARE(window.meetingGrid()->Cell(1, 0), QString::fromStdString(w.Selection[0].Name));
        QCOMPARE(window.meetingGrid()->Cell(2, 0), QString::fromStdString(w.Selection[1].Name));
    }

    // The question before a meeting is read shows its comment line for line as the file has it:
    // the box wrapped each of classics.met's lines (wider than half the screen) a second time.
    void theConfirmBoxKeepsTheCommentsLineBreaks() {
        MainWindowOptions options;  // the program's own message boxes
        options.programFolder = DUELLO_DATA_DIR;
        MainWindow window(options);
        const QString path = QStringLiteral(DUELLO_DATA_DIR "/classics.met");
        // Reads the same file separately to learn which lines the box has to show.
        const MeetingFileRead read = ReadMeeting(path.toStdString());
        QVERIFY(read.comment);
        const QStringList lines = ToQtLines(read.comment->text).split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 3);
        bool found = false;
        QString shown;
        int labelWidth = 0, labelHeight = 0, widest = 0, lineSpacing = 0;
        // All measuring happens while the box is open, as its label is gone once LoadMeeting
        // returns. The values are checked afterwards.
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            found = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("Confirm"));
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            const QFontMetrics metrics(label->font());
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            lineSpacing = metrics.lineSpacing();
            labelWidth = label->width();
            labelHeight = label->height();
            QTextDocument document;
            // In rich text the line breaks are markup, so the label's raw text can't be compared.
            // Passing it through a document gives the text as the user sees it.
            if (label->textFormat() == Qt::RichText) document.setHtml(label->text());
            else document.setPlainText(label->text());
            shown = document.toPlainText();
            box->button(QMessageBox::No)->click();
        });
        // Answering No makes LoadMeeting return false.
        QVERIFY(!window.LoadMeeting(path.toStdString(), true));
        QVERIFY(found);
        // Guards the test itself: if no line were this wide, nothing would be wrapped and the
        // checks below would prove nothing.
        QVERIFY2(widest > 400, "a line of the comment is wider than half the offscreen screen");
        // Every line whole on one line of the box: the blank line, the comment, two blank lines and
        // the question.
        QCOMPARE(QString(shown)
                     .replace(QChar::LineSeparator, QLatin1Char('\n'))
                     .split(QLatin1Char('\n'))
                     .mid(1, lines.size()),
                 lines);
        QVERIFY2(labelWidth >= widest, qPrintable(QStringLiteral("%1 < %2").arg(labelWidth).arg(widest)));
        // The 4 stands for the blank line above the comment, the two below it and the question. A
        // comment of 3 lines thus needs 7 line heights, and a single wrapped line would add
        // another.
        QCOMPARE(labelHeight, lineSpacing * static_cast<int>(lines.size() + 4));
    }

    void saveMeetingChecksBeforeItsDialogOpens() {
        test::TestWindow t(DefaultDef());
        ScriptedUi& ui = t.ui;
        MainWindow& window = *t.window;
        World& w = window.world();
        w.Selection = {w.StrategyTable[0], w.StrategyTable[1]};
        // An empty source file marks the strategy as not saved, which is the state the command has
        // to notice.
        w.Selection[1].SourceFile.clear();
        window.action(QStringLiteral("save_meeting"))->trigger();  // would block if a dialog opened
        QCOMPARE(ui.Messages(),
                 std::vector<std::string>{"Some of strategies which are used on this meeting are not saved"});
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
