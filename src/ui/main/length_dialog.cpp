#include "ui/main/length_dialog.h"

#include "sim/parameters.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace duello::ui {

LengthDialog::LengthDialog(World& world, Ui& ui, QWidget* parent) : QDialog(parent), world_(world), ui_(ui) {
    SetUpDialog(this, QStringLiteral("Saisie_l"), QString(), 1200, 2700, 4575, 705);
    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Confrontation length :"), 12, 120, 120, 2295, 375)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The box stands 75 twips right of its design place: at 12 pt the label's text would touch it.
    text1_ = MakeTextBox(this, QStringLiteral("Text1"), 12, 2475, 120, 855, 405);
    text1_->setText(QString::number(world_.MeetingLength));
    QPushButton* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), 12, 3480, 120, 975, 495);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (RefusedBoxText(ui_, {text1_->text()})) return;
        if (StoreMeetingLength(world_, ui_, FromQt(text1_->text()))) accept();
    });
    SetTabOrder({text1_, ok});
}

}  // namespace duello::ui
