// The main window's "&Define" items and its "&Modify" command: the family editors and the strategy list.
#pragma once

#include <QObject>

#include "model/strategy_record.h"

namespace duello::ui {

class MainWindow;

class Editors : public QObject {
    Q_OBJECT
public:
    /// Enables and connects the ten "&Define" items and "&Modify".
    explicit Editors(MainWindow& window);

    /// Opens the family's editor with its design-time contents, modally.
    void Define(int family);
    /// Opens the strategy list; its "Modify" opens the editor of the chosen strategy, pre-filled.
    void Modify();

private:
    /// Opens the editor of the strategy's family filled with it; no editor for a family outside 1..10.
    void Edit(const StrategyRecord& strategy);

    MainWindow& window_;
};

}  // namespace duello::ui
