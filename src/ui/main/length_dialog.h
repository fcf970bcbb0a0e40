// The meeting-length dialog Saisie_l: one box and OK, no caption.
#pragma once

#include <QDialog>

#include "model/world.h"
#include "port/ui.h"

class QLineEdit;

namespace duello::ui {

/// Shows MeetingLength; OK stores the typed length (a refused one keeps the dialog open).
class LengthDialog : public QDialog {
    Q_OBJECT
public:
    LengthDialog(World& world, Ui& ui, QWidget* parent = nullptr);

private:
    World& world_;
    Ui& ui_;
    QLineEdit* text1_ = nullptr;
};

}  // namespace duello::ui
