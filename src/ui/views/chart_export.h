// The charts of the last run drawn again from its results, for a report: at any size as PNG, or as
// SVG, with whole legend names, axis titles and a caption line with the run's parameters. The
// drawing is the core's (figures/evolution_figure.h), the one duello-cli --plot writes.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "figures/evolution_figure.h"
#include "model/world.h"
#include "port/ui.h"

class QPainter;

namespace duello::ui {

using duello::ChartKind;

/// The caption line under an exported chart: the payoffs, meeting length, noise and random start
/// (seed and draws skipped, as duello-cli's --seed and --skip take them) of the run.
QString ChartCaption(const World& w);

/// The size of the exported chart for a chart of `onScreen` pixels on screen: that size, taller for a
/// population chart whose legend of more than ten names needs more rows than one of ten.
QSize ChartSize(const World& w, ChartKind kind, QSize onScreen);

/// Paints the chart onto painter over a surface of `size` logical pixels.
void PaintChart(QPainter& painter, const World& w, ChartKind kind, QSize size);

/// The chart as an image of size × scale pixels (drawn, not grabbed, at that resolution).
QImage ChartImage(const World& w, ChartKind kind, QSize size, int scale);

/// The chart as an SVG document of `size` pixels.
QByteArray ChartSvg(const World& w, ChartKind kind, QSize size);

/// Writes the chart as PNG (size × scale pixels) or, when scale is 0, as SVG. An existing file is
/// replaced only once the new one is complete; a failure is said in a message and gives false.
bool SaveChart(const World& w, ChartKind kind, QSize size, int scale, const QString& path, Ui& ui);

}  // namespace duello::ui
