// The random-origin dialog Randomi ("Parameters"): the seed of the random generator.
#pragma once

#include <QDialog>

#include "model/world.h"
#include "port/ui.h"

class QLineEdit;

namespace duello::ui {

/// Shows RandomOrigin; OK stores it (0 becomes a clock value) and reseeds the generator; Cancel
/// changes nothing.
class OriginDialog : public QDialog {
    Q_OBJECT
public:
    OriginDialog(World& world, Ui& ui, QWidget* parent = nullptr);

private:
    World& world_;
    Ui& ui_;
    QLineEdit* text1_ = nullptr;
};

}  // namespace duello::ui
