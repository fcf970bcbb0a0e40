// The dialogs of "Export chart…" and "Export tables…": they return what the user chose (which
// chart, format and file; which tables, folder and name) and the caller writes the files.
#pragma once

#include <QDialog>
#include <QString>

#include "ui/views/chart_export.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace duello::ui {

class ExportChartDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        ChartKind kind = ChartKind::kPopulations;
        int scale = 1;  ///< 1, 2 or 4 for PNG; 0 for SVG
        QString path;
    };

    /// meetingName names the default file (classics-chart.png); folder is where it goes.
    ExportChartDialog(ChartKind shown, const QString& meetingName, const QString& folder, QSize onScreen,
                      QWidget* parent = nullptr);

    Choice choice() const;

private:
    void UpdateFileName();
    void Browse();

    QString meetingName_;
    QRadioButton* populations_ = nullptr;
    QRadioButton* cooperations_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLabel* size_ = nullptr;
    QSize onScreen_;
};

class ExportTablesDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        bool generations = true, scores = true, ranking = true;
        QString folder;
        QString prefix;  ///< the files are prefix-generations.csv, prefix-scores.csv, prefix-ranking.csv
    };

    ExportTablesDialog(const QString& meetingName, const QString& folder, QWidget* parent = nullptr);

    Choice choice() const;
    /// The paths the choice writes, in the order generations, scores, ranking (the unchecked left out).
    static QStringList Paths(const Choice& choice);

private:
    void UpdateFiles();

    QCheckBox* generations_ = nullptr;
    QCheckBox* scores_ = nullptr;
    QCheckBox* ranking_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLabel* files_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace duello::ui
