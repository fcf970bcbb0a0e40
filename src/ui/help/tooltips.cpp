#include "ui/help/tooltips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolTip>

#include "families/family_list.h"
#include "ui/editors/editor_dialog.h"
#include "ui/grid.h"
#include "ui/main/main_window.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

const char* FamilyCaption(int family) {
    const FamilyInfo* f = FindFamily(family);
    return f ? f->caption : "unknown family";
}

const StrategyRecord* ByName(const std::vector<StrategyRecord>& table, const std::string& name) {
    for (const StrategyRecord& r : table)
        if (r.Name == name) return &r;
    return nullptr;
}

class StrategyTips : public QObject {
public:
    StrategyTips(QObject* owner, const World& world) : QObject(owner), world_(world) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        const StrategyRecord* r = StrategyUnder(widget, pos, world_);
        if (!r) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), StrategyTooltip(*r), widget);
        return true;
    }

private:
    const World& world_;
};

}  // namespace

const StrategyRecord* StrategyUnder(QWidget* widget, QPoint pos, const World& world) {
    const QString window = widget->window()->objectName();
    if (auto* picture = qobject_cast<PictureBox*>(widget)) {
        if (window != QLatin1String("Form1") || !world.ResultsValid) return nullptr;
        const int n = std::min<int>(10, static_cast<int>(world.Run.def.participants.size()));
        // The legend as the chart drew it: in the window's look, above a kept run's caption line.
        const auto* main = qobject_cast<const MainWindow*>(widget->window());
        const int i = ChartLegendEntryAt(world, *picture, main ? main->Charts() : ChartOptions{}, Twips(pos.x()),
                                         Twips(pos.y()), n);
        return i < 0 ? nullptr : &world.Run.def.participants[static_cast<std::size_t>(i)];
    }
    QWidget* view = widget->parentWidget();
    if (auto* grid = qobject_cast<Grid*>(view);
        grid && window == QLatin1String("Form1") && grid->objectName() == QLatin1String("Grid1")) {
        const QTableWidgetItem* item = grid->itemAt(pos);
        if (!item) return nullptr;
        const std::size_t row = static_cast<std::size_t>(item->row());
        return row < world.Selection.size() ? &world.Selection[row] : nullptr;
    }
    auto* list = qobject_cast<QListWidget*>(view);
    if (!list) return nullptr;
    const QListWidgetItem* item = list->itemAt(pos);
    if (!item) return nullptr;
    if (window == QLatin1String("Selection_strat") && list->objectName() == QLatin1String("choix_strategies")) {
        const std::size_t row = static_cast<std::size_t>(list->row(item));
        return row < world.Selection.size() ? &world.Selection[row] : nullptr;
    }
    if (window == QLatin1String("choix") || window == QLatin1String("Selection_strat") ||
        window == QLatin1String("confront"))
        return ByName(world.StrategyTable, FromQt(item->text()));
    return nullptr;
}

QString StrategyTooltip(const StrategyRecord& r) {
    QString tip = QStringLiteral("<b>%1</b>").arg(ToQt(r.Name).toHtmlEscaped());
    const QString comment = ToQtLines(r.Comment).trimmed();
    if (!comment.isEmpty())
        tip += QStringLiteral("<br>") + comment.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    tip += QStringLiteral("<br><i>%1:</i> <tt>%2</tt>")
               .arg(QString::fromLatin1(FamilyCaption(r.Family)), ToQt(r.Definition).toHtmlEscaped());
    return tip;
}

int LegendEntryAt(int x, int y, int H, int entries) {
    for (int i = 1; i <= entries; ++i) {
        const int left = 700 * (i + (i % 2)) - 1200;
        const int top = (H - 700) + 250 * (1 - (i % 2));
        if (x >= left && x < left + 1340 && y >= top && y < top + 250) return i - 1;
    }
    return -1;
}

void AddEditorTooltips(EditorDialog& d, int family) {
    d.nameBox()->setToolTip(QStringLiteral("The strategy's name, as every list and result shows it"));
    if (const FamilyInfo* f = FindFamily(family))
        for (const BoxSpec& spec : f->boxes)
            if (QWidget* box = d.box(QLatin1String(spec.object)); box && *spec.tooltip)
                box->setToolTip(ToQt(spec.tooltip));
    d.commentBox()->setToolTip(
        QStringLiteral("A free comment on the strategy, shown with its name in the lists, the grid and the legend"));
}

void AddMainWindowTooltips(MainWindow& w) {
    w.runButton()->setToolTip(QStringLiteral("Starts the replay of the evolution, or pauses it"));
    w.stepButton()->setToolTip(QStringLiteral("Draws one more generation"));
    w.clearButton()->setToolTip(QStringLiteral("Rewinds the replay to generation 0"));
    w.loadMeetingButton()->setToolTip(QStringLiteral("Opens a meeting file and plays it at once"));
    w.randomMeetingButton()->setToolTip(
        QStringLiteral("Draws a meeting at random, as set in Parameters, Random meeting parameters, and plays it"));
    w.speedBar()->setToolTip(QStringLiteral("Speed of the replay: to the right is faster"));
    w.chartChoice(0)->setToolTip(QStringLiteral("Shows the population of each strategy in each generation"));
    w.chartChoice(1)->setToolTip(QStringLiteral("Shows the percentage of cooperative moves in each generation"));
}

void InstallStrategyTooltips(QObject* owner, const World& world) {
    qApp->installEventFilter(new StrategyTips(owner, world));
}

}  // namespace duello::ui
