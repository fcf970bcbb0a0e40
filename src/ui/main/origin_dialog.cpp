#include "ui/main/origin_dialog.h"

#include "sim/parameters.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace duello::ui {

OriginDialog::OriginDialog(World& world, Ui& ui, QWidget* parent) : QDialog(parent), world_(world), ui_(ui) {
    SetUpDialog(this, QStringLiteral("Randomi"), QStringLiteral("Parameters"), 2085, 3285, 4005, 1635);
    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Randomize origin:"), 13.5, 240, 240, 2295, 375)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text1_ = MakeTextBox(this, QStringLiteral("Text1"), 13.5, 2640, 240, 1215, 420);
    text1_->setText(QString::number(world_.RandomOrigin));
    QPushButton* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), kPlainPoints, 2520, 960, 1335, 495);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), kPlainPoints, 960, 960, 1215, 495);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (RefusedBoxText(ui_, {text1_->text()})) return;
        if (StoreRandomOrigin(world_, ui_, FromQt(text1_->text()))) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Reading order: Cancel stands left of OK.
    SetTabOrder({text1_, cancel, ok});
}

}  // namespace duello::ui
