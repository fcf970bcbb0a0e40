// The Dynamics dialog ("Parameters", item "Dynamics…"): the ecological evolution, or the Moran
// process with its intensity of selection, mutation rate and generations.
#pragma once

#include <QDialog>
#include <functional>

#include "forms/dynamics_setting.h"
#include "ui/qt_text.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace duello::ui {

/// Shows the dynamic chosen and the Moran settings; OK hands what the dialog holds to `store` (the
/// caller's core operation) and closes once it was stored: a refused setting keeps the dialog open.
/// Cancel changes nothing. The Moran boxes can be typed in only while the Moran process is chosen.
class DynamicsDialog : public QDialog {
    Q_OBJECT
public:
    /// Stores the dialog's choice; false when it was refused (after its message).
    using Store = std::function<bool(const DynamicsTexts& texts)>;

    DynamicsDialog(const DynamicsTexts& shown, Store store, QWidget* parent = nullptr, ShowMessage showMessage = {});

    /// What OK hands on.
    DynamicsTexts Typed() const;

    /// The dialog's texts for the world's dynamic and settings.
    static DynamicsTexts Shown(const World& w);

private:
    void Choose(bool moran);

    Store store_;
    ShowMessage showMessage_;
    QRadioButton* choice_[2] = {};  ///< dynamics_0 ecological, dynamics_1 Moran
    QLineEdit* intensity_ = nullptr;
    QLineEdit* mutation_ = nullptr;
    QLineEdit* generations_ = nullptr;
    QLabel* labels_[3] = {};
};

}  // namespace duello::ui
