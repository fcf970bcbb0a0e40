// The dialog Rnd_meeting ("Random meeting parameters"): the settings of the "Random meeting" command.
#pragma once

#include <QDialog>

#include "model/world.h"
#include "port/ui.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace duello::ui {

/// The option buttons store their choice at their click; OK checks and stores the four limits and
/// the check box, and closes the dialog whether or not they were refused.
class RandomMeetingDialog : public QDialog {
    Q_OBJECT
public:
    RandomMeetingDialog(World& world, Ui& ui, QWidget* parent = nullptr);

private:
    void Ok();

    World& world_;
    Ui& ui_;
    QRadioButton* rndStrat_[2] = {};
    QRadioButton* rndPop_[2] = {};
    QLineEdit* maxStrat_ = nullptr;
    QLineEdit* minStrat_ = nullptr;
    QLineEdit* maxPop_ = nullptr;
    QLineEdit* minPop_ = nullptr;
    QCheckBox* includeRndDef_ = nullptr;
};

}  // namespace duello::ui
