// The main window's export commands: "Export chart…" and "Export tables…" of the File menu write
// the charts (PNG or SVG, drawn again from the run's results) and the tables (CSV) of the last run.
#pragma once

#include <QObject>
#include <QString>

namespace duello::ui {

class MainWindow;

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
    /// False when there is nothing to export, after the message that says so.
    bool HaveResults();
    /// True when path may be written: it does not exist, or the user agreed to replace it.
    bool MayWrite(const QString& path);

    MainWindow* window_;
    QString folder_;
};

}  // namespace duello::ui
