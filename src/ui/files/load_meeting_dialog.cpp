/*
 * Offers .met files and passes the chosen path to a callback given by the caller. OK and a double
 * click both lead to Open, which closes the dialog with accept only if the callback returns true;
 * otherwise it stays open for another choice.
 */
#include "ui/files/load_meeting_dialog.h"

#include <QPushButton>

#include "files/text_lines.h"
#include "ui/twips.h"

namespace duello::ui {

LoadMeetingDialog::LoadMeetingDialog(Opener open, QWidget* parent)
    : FileSelector(QStringLiteral("Saisie_load_meet"), QStringLiteral("Meeting file selection"), QStringLiteral(".met"),
                   parent),
      open_(std::move(open)) {
    setFixedSize(Px(6300), Px(4500));
    PlaceLists(120, 120, 2940, 3105, 3180, 120, 3000, 3540);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    Place(ok, 3660, 3840, 1200, 495);
    ok->setDefault(true);
    auto* command1 = new QPushButton(QStringLiteral("Cancel"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    Place(command1, 4980, 3840, 1200, 495);
    connect(ok, &QPushButton::clicked, this, &LoadMeetingDialog::Open);
    connect(command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &FileSelector::fileDoubleClicked, this, &LoadMeetingDialog::Open);
}

void LoadMeetingDialog::Open() {
    const std::string path = JoinPath(FolderPath(), NativePath(SelectedFile()));
    // An empty open_ is tested for first, since calling an empty std::function throws; the dialog
    // then stays open.
    if (open_ && open_(path)) accept();
}

}  // namespace duello::ui
