#include "ui/help/tooltips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QToolTip>

#include "ui/grid.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

const char* FamilyCaption(int family) {
    static const char* const captions[] = {"",
                                           "periodic",
                                           "strat 1 1",
                                           "strat 0 2",
                                           "strat 0 1 E",
                                           "gradual",
                                           "strat 1 1 B",
                                           "strat 1 2",
                                           "strat 2 2",
                                           "strat n TIT FOR p TAT k",
                                           "strat mutant"};
    return family >= 1 && family <= 10 ? captions[family] : "unknown family";
}

QString Move(bool defect) { return defect ? QStringLiteral("defected") : QStringLiteral("cooperated"); }

void Tip(QWidget* parent, const char* name, const QString& tip) {
    if (QWidget* w = parent->findChild<QWidget*>(QLatin1String(name))) w->setToolTip(tip);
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
        const int i = LegendEntryAt(Twips(pos.x()), Twips(pos.y()), picture->Height(), n);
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

void AddEditorTooltips(QWidget* d, int family) {
    Tip(d, "Text2", QStringLiteral("The strategy's name, as every list and result shows it"));
    const QString first = QStringLiteral("My first move: C cooperate, D defect, R random");
    const QString firstTwo = QStringLiteral("My first two moves, one letter each: move 1, then move 2");
    switch (family) {
        case kPeriodic:
            Tip(d, "Text1",
                QStringLiteral("The cycle I play over and over, 1 to 10 letters: C cooperate, D defect, R random"));
            break;
        case kReactive11: {
            Tip(d, "Text1", first);
            const char* boxes[] = {"Text3", "Text4", "Text5", "Text6"};
            for (int i = 0; i < 4; ++i)
                Tip(d, boxes[i],
                    QStringLiteral("My move after I %1 and the opponent %2").arg(Move(i & 2), Move(i & 1)));
            break;
        }
        case kTwoMoves02: {
            Tip(d, "Text1", firstTwo);
            const char* boxes[] = {"Text3", "Text4", "Text5", "Text6"};
            for (int i = 0; i < 4; ++i)
                Tip(d, boxes[i],
                    QStringLiteral("My move after the opponent %1 two moves ago and %2 last")
                        .arg(Move(i & 2), Move(i & 1)));
            break;
        }
        case kState01E: {
            Tip(d, "Text1", first);
            const char* moves[] = {"Text3", "Text4", "Text5", "Text6"};
            const char* states[] = {"Text7", "Text8", "Text9", "Text10"};
            for (int i = 0; i < 4; ++i) {
                const QString when = QStringLiteral("in state %1 after the opponent %2").arg(i & 1).arg(Move(i & 2));
                Tip(d, moves[i], QStringLiteral("My move ") + when);
                Tip(d, states[i], QStringLiteral("My next state, 0 or 1, ") + when);
            }
            break;
        }
        case kGradual:
            Tip(d, "Text1", first);
            Tip(d, "Text3",
                QStringLiteral("The multiplier a: I answer the opponent's k-th defection with a × k^c defections"));
            Tip(d, "Text5", QStringLiteral("The exponent c of the number k of the opponent's defections"));
            Tip(d, "Text4", QStringLiteral("The calm: how many times I cooperate after each punishment"));
            break;
        case kBalance11B: {
            Tip(d, "Text1", first);
            const char* boxes[] = {"Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10"};
            for (int i = 0; i < 8; ++i)
                Tip(d, boxes[i],
                    QStringLiteral("My move after the opponent %1 and I %2, while the opponent has %3")
                        .arg(Move(i & 2), Move(i & 1),
                             i < 4 ? QStringLiteral("defected more often than cooperated")
                                   : QStringLiteral("cooperated at least as often as defected")));
            break;
        }
        case kReactive12: {
            Tip(d, "Text1", firstTwo);
            const char* boxes[] = {"Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10"};
            for (int i = 0; i < 8; ++i)
                Tip(d, boxes[i],
                    QStringLiteral("My move after I %1 last, and the opponent %2 two moves ago and %3 last")
                        .arg(Move(i & 4), Move(i & 2), Move(i & 1)));
            break;
        }
        case kReactive22: {
            Tip(d, "Text1", firstTwo);
            for (int i = 0; i < 16; ++i)
                Tip(d, qPrintable(QStringLiteral("Text%1").arg(i + 3)),
                    QStringLiteral(
                        "My move after the opponent %1 two moves ago and %2 last, and I %3 two moves ago and %4 last")
                        .arg(Move(i & 8), Move(i & 4), Move(i & 2), Move(i & 1)));
            break;
        }
        case kTitForTat:
            Tip(d, "Text1", first);
            Tip(d, "Text3",
                QStringLiteral("The threshold n: after this many defections of the opponent in a row I punish"));
            Tip(d, "Text4", QStringLiteral("The punishment p: how many times I defect"));
            Tip(d, "Text5", QStringLiteral("The calm k: how many times I cooperate after the punishment"));
            break;
        case kMutant: {
            const char* ordinals[] = {"1st", "2nd", "3rd", "4th"};
            for (int i = 0; i < 4; ++i) {
                Tip(d, qPrintable(QStringLiteral("Combo%1").arg(i + 1)),
                    i < 3
                        ? QStringLiteral("The built-in strategy I play during the %1 period")
                              .arg(QLatin1String(ordinals[i]))
                        : QStringLiteral(
                              "The built-in strategy I play from the end of the 3rd period to the end of the meeting"));
                if (i < 3)
                    Tip(d, qPrintable(QStringLiteral("dure%1").arg(i + 1)),
                        QStringLiteral("How many moves the %1 period lasts (0 skips it)")
                            .arg(QLatin1String(ordinals[i])));
            }
            break;
        }
        default: break;
    }
    // The comment box is the one multi-line box of the editor.
    for (QWidget* w : d->findChildren<QWidget*>())
        if (w->inherits("QTextEdit") || w->inherits("QPlainTextEdit"))
            w->setToolTip(QStringLiteral(
                "A free comment on the strategy, shown with its name in the lists, the grid and the legend"));
}

void AddMainWindowTooltips(QWidget* w) {
    Tip(w, "Low_run", QStringLiteral("Starts the replay of the evolution, or pauses it"));
    Tip(w, "Step_button", QStringLiteral("Draws one more generation"));
    Tip(w, "clear_button", QStringLiteral("Rewinds the replay to generation 0"));
    Tip(w, "Command4", QStringLiteral("Opens a meeting file and plays it at once"));
    Tip(w, "Command1",
        QStringLiteral("Draws a meeting at random, as set in Parameters, Random meeting parameters, and plays it"));
    Tip(w, "HScroll1", QStringLiteral("Speed of the replay: to the right is faster"));
    Tip(w, "Courbes_0", QStringLiteral("Shows the population of each strategy in each generation"));
    Tip(w, "Courbes_1", QStringLiteral("Shows the percentage of cooperative moves in each generation"));
}

void InstallStrategyTooltips(QObject* owner, const World& world) {
    qApp->installEventFilter(new StrategyTips(owner, world));
}

}  // namespace duello::ui
