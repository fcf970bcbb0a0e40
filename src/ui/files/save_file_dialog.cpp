/*
 * Asks for a file name and a comment and passes them, with the folder, to a callback that does the
 * writing. The kind, strategies or meeting, sets the window name, caption and extension, and
 * whether a double click saves at once. The name passed on is the text of Text1: File1 only fills
 * it in, and the user may edit it afterwards. Save checks both texts before the callback runs.
 */
#include "ui/files/save_file_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "ui/qt_text.h"
#include "ui/qt_ui.h"
#include "ui/twips.h"

namespace duello::ui {

SaveFileDialog::SaveFileDialog(Kind kind, Saver save, QWidget* parent, Ui* ui)
    : FileSelector(
          kind == Kind::kStrategies ? QStringLiteral("Saisie_save_strat") : QStringLiteral("Saisie_save_meet"),
          kind == Kind::kStrategies ? QStringLiteral("Save strategies definions") : QStringLiteral("Save meeting"),
          kind == Kind::kStrategies ? QStringLiteral(".def") : QStringLiteral(".met"), parent),
      save_(std::move(save)),
      ui_(ui) {
    setFixedSize(Px(6300), Px(6030));

    auto* label1 = new QLabel(QStringLiteral("Name of file to save:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Place(label1, 120, 120, 2940, 285);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    Place(text1_, 120, 420, 2940, 375);

    // Dir1 is shorter than in the load dialogs to make room for Text1 above it, yet still ends
    // level with File1: 915 + 435 + 2310 = 3660 = 120 + 3540.
    PlaceLists(120, 915, 2940, 2310, 3180, 120, 3000, 3540);

    auto* label2 = new QLabel(QStringLiteral("Comment on strategies file:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Place(label2, 120, 3780, 6060, 285);
    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of entering a tab character, so the tab order set
    // below can pass through the comment.
    text2_->setTabChangesFocus(true);
    Place(text2_, 120, 4080, 6060, 1230);

    auto* command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    Place(command1, 3660, 5415, 1200, 495);
    command1->setDefault(true);
    auto* command2 = new QPushButton(QStringLiteral("Cancel"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    Place(command2, 4980, 5415, 1200, 495);
    connect(command1, &QPushButton::clicked, this, &SaveFileDialog::Save);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);

    connect(this, &FileSelector::fileChosen, text1_, &QLineEdit::setText);
    // For a meeting a double click saves nothing; it only fills in the name through fileChosen.
    if (kind == Kind::kStrategies) {
        connect(this, &FileSelector::fileDoubleClicked, this, [this](const QString& name) {
            // fileChosen is not sent again for a file that is already current, so the name is set
            // here in case Text1 was edited since.
            text1_->setText(name);
            Save();
        });
    }
    // The base class makes its lists before Text1 exists, so the order is spelled out to start
    // with the name.
    setTabOrder(text1_, drive1());
    setTabOrder(drive1(), dir1());
    setTabOrder(dir1(), file1());
    setTabOrder(file1(), text2_);
    setTabOrder(text2_, command1);
    setTabOrder(command1, command2);
    text1_->setFocus();
}

void SaveFileDialog::Save() {
    // A name or comment the files cannot hold is refused before the saver sees it (it would become
    // "?"); a refused name or a failed write leaves the dialog open after its message.
    auto refusal = Cp1252RefusalOf(text1_->text(), "The file name");
    // Only the first refusal is shown: the comment is not looked at until the name passes.
    if (!refusal) refusal = Cp1252RefusalOf(text2_->toPlainText(), "The comment");
    if (refusal) {
        QtUi boxes(this);
        (ui_ ? *ui_ : static_cast<Ui&>(boxes)).Message(*refusal);
        return;
    }
    if (save_ && save_(FolderPath(), FromQt(text1_->text()), FromQtLines(text2_->toPlainText()))) accept();
}

}  // namespace duello::ui
