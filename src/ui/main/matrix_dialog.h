// The payoff-matrix dialog s_matrix ("Matrix"): four boxes, three presets, OK.
#pragma once

#include <QDialog>

#include "model/world.h"
#include "port/ui.h"

class QLineEdit;

namespace duello::ui {

/// Shows R, S, T, P; the presets only fill the boxes; OK stores them (refused inputs keep the
/// dialog open). The classical-constraints warning is the caller's, once the dialog has closed.
class MatrixDialog : public QDialog {
    Q_OBJECT
public:
    MatrixDialog(World& world, Ui& ui, QWidget* parent = nullptr);

private:
    void Fill(int r, int s, int t, int p);
    void Ok();

    World& world_;
    Ui& ui_;
    QLineEdit* bCc_ = nullptr;  ///< R
    QLineEdit* bCt_ = nullptr;  ///< S
    QLineEdit* bTc_ = nullptr;  ///< T
    QLineEdit* bTt_ = nullptr;  ///< P
};

}  // namespace duello::ui
