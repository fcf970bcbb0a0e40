// The selection dialog Selection_strat ("Selection"): composing the participants of the next run.
#pragma once

#include <QDialog>

#include "model/world.h"
#include "port/ui.h"

class QListWidget;

namespace duello::ui {

/// Every Add and Substract changes the selection at once; a double-click on a participant opens
/// the population dialog. OK accepts the dialog: showing the selection and starting the
/// computation are the caller's.
class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    SelectionDialog(World& world, Ui& ui, QWidget* parent = nullptr);

private:
    void Add();
    void AddAll();
    void Substract();
    void SubstractAll();
    void ChangePopulation();
    /// Lists every participant again, with three blanks between population and name.
    void RebuildChosen();

    World& world_;
    Ui& ui_;
    QListWidget* available_ = nullptr;  ///< Liste_des_strategies
    QListWidget* chosen_ = nullptr;     ///< choix_strategies
};

}  // namespace duello::ui
