#include "ui/main/population_dialog.h"

#include "sim/parameters.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace duello::ui {

PopulationDialog::PopulationDialog(World& world, Ui& ui, const QString& text, QWidget* parent)
    : QDialog(parent), world_(world), ui_(ui) {
    SetUpDialog(this, QStringLiteral("Popul"), QStringLiteral("Population modify"), 3150, 3660, 3180, 1740);
    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("New population:"), 12, 240, 360, 1815, 375)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text1_ = MakeTextBox(this, QStringLiteral("Text1"), 12, 2040, 360, 975, 405);
    text1_->setText(text);
    QPushButton* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), kPlainPoints, 1680, 1080, 1335, 495);
    ok->setDefault(true);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), kPlainPoints, 120, 1080, 1215, 495);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (RefusedBoxText(ui_, {text1_->text()})) return;
        if (StorePopulation(world_, ui_, world_.populationIndex, FromQt(text1_->text()))) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Reading order: Cancel stands left of OK.
    SetTabOrder({text1_, cancel, ok});
}

}  // namespace duello::ui
