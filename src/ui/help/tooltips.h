// Tooltips: what each box of an editor decides, what the main window's buttons and speed bar do,
// and, on a strategy's name in the lists, the grid and the chart legend, its comment and definition.
#pragma once

#include <QPoint>
#include <QString>

#include "model/world.h"

class QObject;
class QWidget;

namespace duello::ui {

class EditorDialog;
class MainWindow;

/// The tooltip of a strategy: its name, its comment and its family and definition (rich text).
QString StrategyTooltip(const StrategyRecord& strategy);

/// Gives the boxes of a family's editor their tooltips.
void AddEditorTooltips(EditorDialog& editor, int family);

/// Gives the main window's buttons, speed bar and chart options their tooltips.
void AddMainWindowTooltips(MainWindow& window);

/// The strategy whose name lies at pos in widget (a list's or the main grid's viewport, or a chart
/// of the main window over its legend), or null.
const StrategyRecord* StrategyUnder(QWidget* widget, QPoint pos, const World& world);

/// Shows StrategyTooltip over the strategy names of the strategy list, the selection dialog, the
/// confrontation view, the main grid and the chart legends, for as long as owner lives.
void InstallStrategyTooltips(QObject* owner, const World& world);

/// Which legend entry (0-based participant) of a chart of `heightTwips` lies under the point
/// (x, y) in twips; -1 for none. The legend puts entry i (1-based) at x = 700 (i + i mod 2) - 1200,
/// y = H - 700 + 250 (1 - i mod 2), each at most 1340 twips wide.
int LegendEntryAt(int xTwips, int yTwips, int heightTwips, int entries);

}  // namespace duello::ui
