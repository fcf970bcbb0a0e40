/*
 * Offers .def files and passes the folder and file name to one of two callbacks, one for replacing
 * and one for adding. Both run through Read, which closes the dialog whatever the callback did, as
 * a Reader returns nothing to judge by.
 */
#include "ui/files/load_strategies_dialog.h"

#include <QPushButton>

#include "ui/twips.h"

namespace duello::ui {

LoadStrategiesDialog::LoadStrategiesDialog(Reader replace, Reader add, QWidget* parent)
    : FileSelector(QStringLiteral("Saisie_load_strat"), QStringLiteral("Definition file selection"),
                   QStringLiteral(".def"), parent),
      replace_(std::move(replace)),
      add_(std::move(add)) {
    setFixedSize(Px(6300), Px(4500));
    PlaceLists(120, 120, 2940, 3105, 3180, 120, 3000, 3540);

    // Gives the three buttons the same size and row; only name, caption and left edge differ.
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        Place(b, left, 3840, 1200, 495);
        return b;
    };
    QPushButton* ok = button("OK", "Replace", 2340);
    QPushButton* command2 = button("Command2", "Add", 3660);
    QPushButton* command1 = button("Command1", "Cancel", 4980);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Read(replace_); });
    connect(command2, &QPushButton::clicked, this, [this] { Read(add_); });
    connect(command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &FileSelector::fileDoubleClicked, this, [this] { Read(replace_); });
}

void LoadStrategiesDialog::Read(const Reader& reader) {
    // An empty reader is skipped, as calling it would throw, but the dialog still closes with
    // accept.
    if (reader) reader(FolderPath(), NativePath(SelectedFile()));
    accept();
}

}  // namespace duello::ui
