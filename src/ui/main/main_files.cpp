/*
 * Runs the file dialogs for strategies and meetings and carries their results into the World and
 * the main window. The dialogs get callbacks that do the loading or saving, and Show gives them a
 * common starting folder. Loading a meeting has two stages: the dialog's callback opens the file,
 * and once the dialog has closed ReadMeeting reads the participants, fills the grid and runs the
 * meeting.
 */
#include "ui/main/main_files.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "files/strategy_files.h"
#include "ui/data_folder.h"
#include "ui/files/load_meeting_dialog.h"
#include "ui/files/load_strategies_dialog.h"
#include "ui/files/save_file_dialog.h"
#include "ui/main/main_window.h"

namespace duello::ui {

Files::Files(MainWindow* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("files"));
    // The action is used without a null test, so the names below must exist in the menu before
    // this object is created; MainWindow calls BuildMenus before ConnectFiles.
    auto item = [this](const char* name, void (Files::*command)()) {
        QAction* a = window_->action(QString::fromLatin1(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, command);
    };
    item("load_strats", &Files::LoadStrategies);
    item("save_strats", &Files::SaveStrategies);
    item("load_meeting", &Files::LoadMeeting);
    item("save_meeting", &Files::SaveMeeting);
    window_->loadMeetingButton()->setEnabled(true);
    connect(window_->loadMeetingButton(), &QPushButton::clicked, this, &Files::LoadMeeting);
}

// The folder is taken back whatever the result, so a cancelled dialog also moves the starting
// point of the next one. An empty folder_ leaves the dialog's own starting folder in place.
template <class Dialog>
int Files::Show(Dialog& dialog) {
    if (!folder_.isEmpty()) dialog.SetFolder(folder_);
    const int result = dialog.exec();
    folder_ = dialog.Folder();
    return result;
}

std::vector<std::string> Files::SearchFolders() { return {QFile::encodeName(DataFolder()).toStdString()}; }

void Files::LoadStrategies() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    LoadStrategiesDialog dialog(
        [this, &w, &ui](const std::string& folder, const std::string& file) {
            ReplaceStrategies(w, ui, folder, file);
            // The selection is kept: the grid shows it again, every participant with its name, so that
            // the next run fills the rows it computes.
            window_->ClearMeetingGrid();
            window_->FillMeetingGrid();
        },
        [&w, &ui](const std::string& folder, const std::string& file) { AddStrategies(w, ui, folder, file); }, window_);
    Show(dialog);
}

void Files::SaveStrategies() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    SaveFileDialog dialog(
        SaveFileDialog::Kind::kStrategies,
        [&w, &ui](const std::string& folder, const std::string& name, const std::string& comment) {
            // The namespace must be written out: inside this class the plain name finds the member
            // function that opens the dialog.
            return duello::SaveStrategies(w, ui, folder, name, comment);
        },
        window_, &ui);
    Show(dialog);
}

void Files::SaveMeeting() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    // Checked before the dialog is built, so a refusal opens no dialog.
    if (!CanSaveMeeting(w, ui)) return;
    SaveFileDialog dialog(
        SaveFileDialog::Kind::kMeeting,
        [&w, &ui](const std::string& folder, const std::string& name, const std::string& comment) {
            return duello::SaveMeeting(w, ui, folder, name, comment);
        },
        window_, &ui);
    Show(dialog);
}

void Files::LoadMeeting() {
    // Declared before the dialog because the callback fills it by reference, and it is still
    // needed after the dialog has closed.
    std::optional<OpenedMeeting> opened;
    LoadMeetingDialog dialog(
        [this, &opened](const std::string& path) {
            // The charts are cleared before the file is opened, so they stay blank even when
            // opening fails or is declined.
            window_->ClearCharts();
            opened = OpenMeetingFile(window_->ui(), path, true);
            return opened.has_value();
        },
        window_);
    // An installed program opens its first meeting dialog on the example meetings.
    if (folder_.isEmpty() && DataInstalledApart()) dialog.SetFolder(DataFolder());
    // The dialog has closed once the user agreed; the participants are read after it.
    if (Show(dialog) == QDialog::Accepted && opened) ReadMeeting(*opened);
}

// The order matters: reading the participants sets the selection, which is then recorded with the
// meeting's name, shown in the grid and computed. Exports later compares a run with that record to
// decide whether the file name may carry the meeting's name.
void Files::ReadMeeting(OpenedMeeting& meeting) {
    ReadMeetingParticipants(window_->world(), window_->ui(), meeting, SearchFolders());
    // completeBaseName cuts at the last dot, so a file called a.b.txt gives the name a.b.
    window_->SetMeeting(QFileInfo(QFile::decodeName(meeting.read.path.c_str())).completeBaseName(),
                        window_->world().Selection);
    window_->FillMeetingGrid();
    // Override cursors form a stack, so this call needs the matching restore after the run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window_->RunAndAnimate();
    QApplication::restoreOverrideCursor();
}

}  // namespace duello::ui
