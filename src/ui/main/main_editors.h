// The main window's "&Define" items and its "&Modify" command: the family editors and the strategy list.
#pragma once

#include <QObject>

#include "model/strategy_record.h"

namespace duello::ui {

class MainWindow;

class Editors : public QObject {
    Q_OBJECT
public:
    /// Enables and connects the "&Define" item of every family and "&Modify".
    explicit Editors(MainWindow& window);

    /// Opens the family's editor with its design-time contents, modally.
    void Define(int family);
    /// Opens the strategy list; its "Modify" opens the editor of the chosen strategy, pre-filled.
    void Modify();

private:
    /// Opens the editor of the strategy's family filled with it; no editor for an unknown family code.
    void Edit(const StrategyRecord& strategy);

    MainWindow& window_;
};

}  // namespace duello::ui
