// The main window's export commands: "Export chart…" and "Export tables…" of the File menu write
// the charts (PNG or SVG, drawn again from the run's results) and the tables (CSV) of the last run.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "model/world.h"

namespace duello::ui {

class MainWindow;

/// The name the export files of a run begin with: the meeting's name while the run is made of the
/// participants the meeting gave (names, definitions and populations), "duello-12-strategies" for
/// any other run of 12; "-noise-5" is added for a run with 5 % noise.
QString ExportName(const RunResults& run, const QString& meetingName, const std::vector<StrategyRecord>& meeting);

class Exports : public QObject {
    Q_OBJECT
public:
    /// Adds the two items to the File menu, before its "Exit", and connects them.
    explicit Exports(MainWindow* window);

    void ExportChart();
    void ExportTables();

    /// The folder the next export dialog opens in (the one used last; empty: the working directory).
    const QString& Folder() const { return folder_; }

private:
    /// False when there is nothing to export, after the message that says so. The run on screen is
    /// exported even when a change of parameters has made it stale: the charts still show it, and
    /// the exports state its own parameters.
    bool HaveResults();
    /// The name the files of the run on screen begin with (ExportName).
    QString Name() const;
    /// True when path may be written: it does not exist, or the user agreed to replace it.
    bool MayWrite(const QString& path);

    MainWindow* window_;
    QString folder_;
};

}  // namespace duello::ui
