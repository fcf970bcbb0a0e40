#include "ui/main/dynamics_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/controls.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

constexpr double kPoints = 12;

}  // namespace

DynamicsTexts DynamicsDialog::Shown(const World& w) {
    return {w.DynamicsName == kMoranDynamics, SettingText(w.Moran.intensity), SettingText(w.Moran.mutation),
            std::to_string(w.Moran.generations)};
}

DynamicsDialog::DynamicsDialog(const DynamicsTexts& shown, Store store, QWidget* parent, ShowMessage showMessage)
    : QDialog(parent), store_(std::move(store)), showMessage_(std::move(showMessage)) {
    SetUpDialog(this, QStringLiteral("Dynamics_dialog"), QStringLiteral("Dynamics"), 2085, 2595, 6195, 4515);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Place(frame, 120, 120, 5955, 975);
    const char* captions[2] = {"Ecological evolution (shares, deterministic)", "Moran process (finite population)"};
    for (int i = 0; i < 2; ++i) {
        choice_[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        choice_[i]->setObjectName(QStringLiteral("dynamics_%1").arg(i));
        choice_[i]->setFont(TimesBold(kPoints));
        Place(choice_[i], 120, i == 0 ? 240 : 600, 5655, 300);
        WidenToText(choice_[i]);
        connect(choice_[i], &QRadioButton::clicked, this, [this, i] { Choose(i == 1); });
    }

    auto row = [&](int index, const char* label, const QString& text, const char* box, const std::string& value) {
        const int top = 1320 + index * 540;
        labels_[index] = MakeLabel(this, QString::fromLatin1(label), text, kPoints, 360, top, 3615, 375);
        labels_[index]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QLineEdit* b = MakeTextBox(this, QString::fromLatin1(box), kPoints, 4080, top, 1455, 405);
        b->setText(ToQt(value));
        return b;
    };
    intensity_ = row(0, "Label1", QStringLiteral("Intensity of selection (0 < w ≤ 1):"), "intensity", shown.intensity);
    mutation_ = row(1, "Label2", QStringLiteral("Mutation rate (0 to 1):"), "mutation", shown.mutation);
    generations_ = row(2, "Label3", QStringLiteral("Generations (1 to 1000000):"), "generations", shown.generations);

    QLabel* hint = MakeLabel(this, QStringLiteral("Label4"),
                             QStringLiteral("Moran: at every step one individual, chosen in proportion to its "
                                            "fitness, has an offspring that replaces one chosen at random; a "
                                            "generation is as many steps as there are individuals. Without "
                                            "mutation the run stops when one strategy holds them all (F1: help)."),
                             9.75, 360, 2940, 5715, 900);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QPushButton* ok =
        MakeButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), kPlainPoints, 4860, 3960, 1215, 435);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), kPlainPoints, 3480, 3960, 1215, 435);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A character outside Windows-1252 is named rather than read as "?".
        if (RefusedBoxText(showMessage_, this, {intensity_->text(), mutation_->text(), generations_->text()})) return;
        if (store_(Typed())) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    choice_[shown.moran ? 1 : 0]->setChecked(true);
    Choose(shown.moran);
    TabStopOnChosenOption({choice_[0], choice_[1]});
    SetTabOrder({choice_[0], choice_[1], intensity_, mutation_, generations_, cancel, ok});
}

void DynamicsDialog::Choose(bool moran) {
    for (QWidget* w :
         {static_cast<QWidget*>(intensity_), static_cast<QWidget*>(mutation_), static_cast<QWidget*>(generations_),
          static_cast<QWidget*>(labels_[0]), static_cast<QWidget*>(labels_[1]), static_cast<QWidget*>(labels_[2])})
        w->setEnabled(moran);
}

DynamicsTexts DynamicsDialog::Typed() const {
    return {choice_[1]->isChecked(), FromQt(intensity_->text()), FromQt(mutation_->text()),
            FromQt(generations_->text())};
}

}  // namespace duello::ui
