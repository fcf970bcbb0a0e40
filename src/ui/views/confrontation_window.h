// The confrontation window confront ("Confrontation visualisation"): one meeting between two
// strategies of the table, every move shown with both totals.
#pragma once

#include <QDialog>

#include "forms/confrontation.h"
#include "model/world.h"
#include "port/ui.h"

class QLineEdit;
class QListWidget;

namespace duello::ui {

class Grid;

/// Player 1 is chosen in the left list, player 2 in the right one; "Go" plays the typed length.
/// The pair lives in World::Confrontation, so it outlasts the window; the memory of double-clicks
/// is the caller's when given (the main window keeps it between openings), else the window's own.
class ConfrontationWindow : public QDialog {
    Q_OBJECT
public:
    ConfrontationWindow(World& world, Ui& ui, QWidget* parent = nullptr, ConfrontationClicks* clicks = nullptr);

    /// Chooses table entries first (left list) and second (right list), 0-based, types the length
    /// and plays it as "Go" does (the score map opens the view on a pair this way).
    void PlayPair(int first, int second, int length);

private:
    void Go();
    void DoubleClickLeft();
    void ShowPairNames();

    World& world_;
    Ui& ui_;
    ConfrontationClicks ownClicks_;
    ConfrontationClicks& clicks_;
    QListWidget* left_ = nullptr;     ///< Liste_des_strategies
    QListWidget* right_ = nullptr;    ///< List1
    Grid* movesGrid_ = nullptr;       ///< Grid1: the moves and totals of both players
    QLineEdit* lengthBox_ = nullptr;  ///< Text1: the meeting length
};

}  // namespace duello::ui
