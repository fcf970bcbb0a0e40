#include "ui/main/main_exports.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>

#include "sim/result_tables.h"
#include "ui/main/main_window.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/save_whole.h"
#include "ui/views/export_dialogs.h"

namespace duello::ui {

Exports::Exports(MainWindow* window) : QObject(window), window_(window) { setObjectName(QStringLiteral("exports")); }

bool Exports::HaveResults() {
    if (window_->world().ResultsValid) return true;
    window_->ui().Message("No result to display !");
    return false;
}

bool Exports::MayWrite(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    return window_->ui().Ask(
        FromQt(QStringLiteral("The file %1 already exists. Replace it?").arg(QDir::toNativeSeparators(path))),
        "Confirm");
}

void Exports::ExportChart() {
    if (!HaveResults()) return;
    const bool cooperations = window_->cooperationChart()->isVisible() ||
                              window_->findChild<QRadioButton*>(QStringLiteral("Courbes_1"))->isChecked();
    const QSize onScreen = window_->populationChart()->size();
    ExportChartDialog dialog(cooperations ? ChartKind::kCooperations : ChartKind::kPopulations, window_->MeetingName(),
                             folder_, onScreen, window_);
    if (dialog.exec() != QDialog::Accepted) return;
    const ExportChartDialog::Choice c = dialog.choice();
    if (c.path.isEmpty() || !MayWrite(c.path)) return;
    folder_ = QFileInfo(c.path).absolutePath();
    SaveChart(window_->world(), c.kind, onScreen, c.scale, c.path, window_->ui());
}

void Exports::ExportTables() {
    if (!HaveResults()) return;
    ExportTablesDialog dialog(window_->MeetingName(), folder_, window_);
    if (dialog.exec() != QDialog::Accepted) return;
    const ExportTablesDialog::Choice c = dialog.choice();
    folder_ = QDir(c.folder).absolutePath();
    World& w = window_->world();
    const QStringList paths = ExportTablesDialog::Paths(c);
    std::vector<std::string> tables;
    if (c.generations) tables.push_back(GenerationsCsv(w));
    if (c.scores) tables.push_back(ScoreMatrixCsv(w));
    if (c.ranking) tables.push_back(RankingCsv(w));
    for (int i = 0; i < paths.size(); ++i) {
        if (!MayWrite(paths[i])) continue;
        const std::string& csv = tables[static_cast<std::size_t>(i)];
        if (!SaveWhole(paths[i], QStringLiteral("table"), window_->ui(), [&csv](QIODevice& file) {
                return file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
            }))
            return;
    }
}

}  // namespace duello::ui
