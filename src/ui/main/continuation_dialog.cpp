#include "ui/main/continuation_dialog.h"

#include "forms/continuation_setting.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace duello::ui {

ContinuationDialog::ContinuationDialog(World& world, Ui& ui, QWidget* parent)
    : QDialog(parent), world_(world), ui_(ui) {
    // Laid out as the noise dialog.
    SetUpDialog(this, QStringLiteral("Continuation_dialog"), QStringLiteral("Continuation"), 2085, 3285, 5205, 2235);
    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Meetings end (%):"), 13.5, 240, 240, 2295, 375)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text1_ = MakeTextBox(this, QStringLiteral("Text1"), 13.5, 2640, 240, 1215, 420);
    text1_->setText(ToQt(EndingPercentText(world_)));
    QLabel* hint = MakeLabel(this, QStringLiteral("Label2"),
                             QStringLiteral("Chance that a meeting ends after each move, 0 (full length) to "
                                            "99.99 with at most two decimals."),
                             9.75, 240, 780, 4725, 615);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPushButton* ok =
        MakeButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), kPlainPoints, 3720, 1560, 1215, 495);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), kPlainPoints, 2280, 1560, 1215, 495);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A character outside Windows-1252 is named rather than read as "?".
        if (RefusedBoxText(ui_, {text1_->text()})) return;
        if (StoreContinuation(world_, ui_, FromQt(text1_->text()))) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetTabOrder({text1_, cancel, ok});
}

}  // namespace duello::ui
