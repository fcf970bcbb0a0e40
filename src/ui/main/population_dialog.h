// The population dialog Popul ("Population modify"): the population of one participant.
#pragma once

#include <QDialog>

#include "model/world.h"
#include "port/ui.h"

class QLineEdit;

namespace duello::ui {

/// Edits the population of the participant World::populationIndex designates; its box starts with
/// the text given. OK stores it (a refused one keeps the dialog open); Cancel changes nothing.
class PopulationDialog : public QDialog {
    Q_OBJECT
public:
    PopulationDialog(World& world, Ui& ui, const QString& text, QWidget* parent = nullptr);

private:
    World& world_;
    Ui& ui_;
    QLineEdit* text1_ = nullptr;
};

}  // namespace duello::ui
