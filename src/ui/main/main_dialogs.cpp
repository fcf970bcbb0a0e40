#include "ui/main/main_dialogs.h"

#include <QAction>

#include "sim/parameters.h"
#include "ui/main/length_dialog.h"
#include "ui/main/main_window.h"
#include "ui/main/matrix_dialog.h"
#include "ui/main/origin_dialog.h"
#include "ui/main/random_meeting_dialog.h"
#include "ui/main/selection_dialog.h"
#include "ui/views/confrontation_window.h"

namespace duello::ui {

void MainWindow::ConnectDialogs() { dialogs_ = new Dialogs(this); }

Dialogs::Dialogs(MainWindow* window) : QObject(window), window_(window) {
    const std::pair<const char*, void (Dialogs::*)()> items[] = {
        {"matrix_points", &Dialogs::MatrixPoints},
        {"longueur_rencontres", &Dialogs::MeetingLength},
        {"Rndo_orig_menu", &Dialogs::RandomOrigin},
        {"rnd_mp", &Dialogs::RandomMeetingParameters},
        {"select", &Dialogs::Select},
        {"meeting", &Dialogs::Meeting},
    };
    for (const auto& [name, open] : items) {
        QAction* action = window_->action(QString::fromLatin1(name));
        if (!action) continue;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, open);
    }
}

void Dialogs::MatrixPoints() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    MatrixDialog dialog(w.Payoff, [&w, &ui](const MatrixTexts& texts) { return StoreMatrix(w, ui, texts); }, window_);
    // The warning comes once the dialog has closed; the values stay stored either way.
    if (dialog.exec() == QDialog::Accepted) WarnUnclassicalMatrix(w, ui);
}

void Dialogs::MeetingLength() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    LengthDialog dialog(
        w.MeetingLength, [&w, &ui](const std::string& text) { return StoreMeetingLength(w, ui, text); }, window_);
    dialog.exec();
}

void Dialogs::RandomOrigin() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    OriginDialog dialog(
        w.RandomOrigin, [&w, &ui](const std::string& text) { return StoreRandomOrigin(w, ui, text); }, window_);
    dialog.exec();
}

void Dialogs::RandomMeetingParameters() {
    World& w = window_->world();
    Ui& ui = window_->ui();
    RandomMeetingDialog::Choices choices{
        [&w](bool random) { ChooseRandomStrategies(w, random); },
        [&w](bool random) { ChooseRandomPopulations(w, random); },
        [&w, &ui](const RandomMeetingTexts& texts) { return StoreRandomMeetingSettings(w, ui, texts); },
    };
    RandomMeetingDialog dialog(w.RandomMeeting, std::move(choices), window_);
    dialog.exec();
}

void Dialogs::Select() {
    SelectionDialog dialog(window_->world(), window_->ui(), window_);
    // Closed with its close box, the changes stay but nothing is shown or computed.
    if (dialog.exec() != QDialog::Accepted) return;
    window_->ClearMeetingGrid();
    window_->world().ResultsValid = false;
    window_->FillMeetingGrid();
    window_->StartComputation();
}

void Dialogs::Meeting() {
    ConfrontationWindow window(window_->world(), window_->ui(), window_, &confrontationClicks_);
    window.exec();
}

}  // namespace duello::ui
