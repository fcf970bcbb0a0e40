#include "ui/views/chart_export.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "forms/noise_setting.h"
#include "model/text_number.h"
#include "sim/charts.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/save_whole.h"

namespace duello::ui {

namespace {

constexpr double kMargin = 10;
constexpr double kSwatch = 24;  // long enough to show a dash pattern

QFont ChartFont(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

// Every participant of the run has its curve and legend entry in an export, the eleventh on in
// further colours and dash patterns (the screen draws the first ten).
int CurveCount(const World& w) { return w.Run.Count(); }

QPen CurvePen(const QColor& colour, double width, CurveDash dash) {
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (dash) {
        case CurveDash::kSolid: break;
        case CurveDash::kDashed: pen.setDashPattern({4, 2.5}); break;
        case CurveDash::kDotted: pen.setDashPattern({0.5, 2}); break;
        case CurveDash::kDashDotted: pen.setDashPattern({4, 2, 0.5, 2}); break;
    }
    return pen;
}

struct LegendItem {
    QString name;
    QColor colour;
    CurveDash dash;
    QRectF box;  // swatch and name
};

// The legend laid out in rows of whole names within `width`, from (left, top); returns its height.
double LayOutLegend(std::vector<LegendItem>& items, const QFontMetricsF& fm, double left, double top, double width) {
    const double swatch = kSwatch, gap = 14, line = fm.height() + 4;
    double x = left, y = top;
    for (LegendItem& item : items) {
        const double w = swatch + 4 + fm.horizontalAdvance(item.name);
        if (x > left && x + w > left + width) {
            x = left;
            y += line;
        }
        item.box = QRectF(x, y, w, line);
        x += w + gap;
    }
    return items.empty() ? 0 : y + line - top;
}

double LabelPixels(double height) { return std::clamp(height / 28, 10.0, 14.0); }

std::vector<LegendItem> Legend(const World& w, int count) {
    std::vector<LegendItem> legend;
    for (int i = 0; i < count; ++i)
        legend.push_back({ToQt(w.Run.Name(i)),
                          PictureBox::ToQColor(CurveColour(w.CurveColours, i)), CurveDashOf(i), {}});
    return legend;
}

// Where the rows of a chart of W × H go, bottom up: caption, legend, axis title, tick labels; top:
// the vertical axis's title (above the axis: ImageMagick's SVG renderer turns rotated text the
// wrong way and off the page). The caption wraps onto a second line on a narrow chart rather than
// losing its end. Lays out the legend's items.
struct Rows {
    QRectF caption;
    double legendTop, xTitleTop, top, bottom;  // bottom, top: of the plot
};

Rows LayOutRows(const QString& caption, std::vector<LegendItem>& legend, double W, double H) {
    const double labelPx = LabelPixels(H);
    const QFontMetricsF fm(ChartFont(labelPx)), fmTitle(ChartFont(labelPx + 1, true));
    Rows rows;
    rows.caption = fm.boundingRect(QRectF(0, 0, W - 2 * kMargin, H), Qt::TextWordWrap, caption);
    double bottom = H - kMargin - rows.caption.height();
    const double legendHeight = LayOutLegend(legend, fm, 0, 0, W - 2 * kMargin);
    bottom -= legendHeight + (legend.empty() ? 0 : 6);
    rows.legendTop = bottom + 6;
    bottom -= fmTitle.height() + 4;
    rows.xTitleTop = bottom;
    rows.bottom = bottom - (fm.height() + 8);
    rows.top = kMargin + fmTitle.height() + 4 + fm.height() / 2;
    return rows;
}

// The height of the plot of a population chart of `size` with the legend of the first `count` participants.
double PlotHeight(const World& w, int count, QSize size) {
    std::vector<LegendItem> legend = Legend(w, count);
    const Rows rows = LayOutRows(ChartCaption(w), legend, size.width(), size.height());
    return rows.bottom - rows.top;
}

}  // namespace

QSize ChartSize(const World& w, ChartKind kind, QSize onScreen) {
    const int n = CurveCount(w);
    if (kind != ChartKind::kPopulations || n <= kCurveCount) return onScreen;
    // Taller until the plot is as high as with a legend of ten names; the fonts grow with the
    // height, so a few rounds settle it.
    const double wanted = PlotHeight(w, kCurveCount, onScreen);
    QSize size = onScreen;
    for (int round = 0; round < 8; ++round) {
        const double missing = wanted - PlotHeight(w, n, size);
        if (missing <= 0) break;
        size.rheight() += static_cast<int>(std::ceil(missing));
    }
    return size;
}

QString ChartCaption(const World& w) {
    const RunDef& r = w.Run.def;
    const PayoffMatrix& m = r.payoff;
    return QStringLiteral("Payoffs R = %1, S = %2, T = %3, P = %4; meetings of %5 moves; noise %6 %; seed %7, skip %8")
        .arg(m.R)
        .arg(m.S)
        .arg(m.T)
        .arg(m.P)
        .arg(r.meetingLength)
        .arg(ToQt(NoisePercentText(r.start.noise)))
        .arg(r.start.seed)
        .arg(r.start.skip);
}

void PaintChart(QPainter& p, const World& w, ChartKind kind, QSize size) {
    const RunResults& r = w.Run;
    const bool populations = kind == ChartKind::kPopulations;
    const double W = size.width(), H = size.height();
    const double labelPx = LabelPixels(H);
    const QFont label = ChartFont(labelPx), title = ChartFont(labelPx + 1, true);
    const QFontMetricsF fm(label), fmTitle(title);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, W, H), Qt::white);

    const QString caption = ChartCaption(w);
    std::vector<LegendItem> legend;
    if (populations) legend = Legend(w, CurveCount(w));
    const Rows rows = LayOutRows(caption, legend, W, H);
    const QRectF& captionBox = rows.caption;
    const double legendTop = rows.legendTop, xTitleTop = rows.xTitleTop, top = rows.top, bottom = rows.bottom;

    const int G = std::max(1, r.trajectory.GenerationCount() - 1);
    const int peak = r.trajectory.PeakPopulation > 0 ? r.trajectory.PeakPopulation : 1;
    auto yLabel = [&](int i) {
        return populations ? ToQt(PrintedNumber((10 - i) * (peak / 10.0))).trimmed()
                           : QString::number((10 - i) * 10) + "%";
    };
    double labelWidth = 0;
    for (int i = 0; i <= 10; ++i) labelWidth = std::max(labelWidth, fm.horizontalAdvance(yLabel(i)));
    const double left = kMargin + labelWidth + 8;
    const QRectF plot(left, top, std::max(10.0, W - left - kMargin - fm.horizontalAdvance(QStringLiteral("0000")) / 2),
                      std::max(10.0, bottom - top));
    auto X = [&](int g) { return plot.left() + plot.width() * g / G; };
    auto Y = [&](double fraction) { return plot.bottom() - plot.height() * fraction; };

    // Grid, axes and ticks.
    p.setFont(label);
    const QPen axis(Qt::black, 1), grid(QColor(225, 225, 225), 1);
    for (int i = 0; i <= 10; ++i) {
        const double y = Y((10 - i) / 10.0);
        p.setPen(grid);
        if (i < 10) p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(axis);
        p.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        p.drawText(QRectF(plot.left() - 8 - labelWidth, y - fm.height() / 2, labelWidth, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, yLabel(i));
    }
    const int step = GenerationTickStep(G);
    for (int g = 0; g <= G; g += step) {
        p.setPen(axis);
        p.drawLine(QPointF(X(g), plot.bottom()), QPointF(X(g), plot.bottom() + 4));
        const QString text = QString::number(g);
        const double tw = fm.horizontalAdvance(text);
        p.drawText(QRectF(X(g) - tw / 2 - 2, plot.bottom() + 6, tw + 4, fm.height()), Qt::AlignCenter, text);
    }
    p.setPen(axis);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());

    // Axis titles.
    p.setFont(title);
    p.drawText(QRectF(plot.left(), xTitleTop, plot.width(), fmTitle.height()), Qt::AlignHCenter,
               QStringLiteral("Generation"));
    p.drawText(QRectF(kMargin, kMargin, W - 2 * kMargin, fmTitle.height()), Qt::AlignLeft | Qt::AlignVCenter,
               populations ? QStringLiteral("Population") : QStringLiteral("Cooperations (%)"));

    // The curves of every computed generation.
    p.setClipRect(plot.adjusted(-2, -2, 2, 2));
    if (populations) {
        for (int i = 0; i < CurveCount(w); ++i) {
            const LegendItem& item = legend[static_cast<std::size_t>(i)];
            p.setPen(CurvePen(item.colour, 1.8, item.dash));
            QPainterPath path;
            bool open = false;
            for (int g = 1; g < r.trajectory.GenerationCount(); ++g) {
                if (!PopulationSegmentDrawn(r.trajectory, i, g)) {
                    open = false;
                    continue;
                }
                if (!open) path.moveTo(X(g - 1), Y(double(r.trajectory.PopulationHistory(i, g - 1)) / peak));
                path.lineTo(X(g), Y(double(r.trajectory.PopulationHistory(i, g)) / peak));
                open = true;
            }
            p.drawPath(path);
        }
    } else {
        p.setPen(QPen(PictureBox::ToQColor(w.CurveColours[kColourCooperation]), 1.8, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        QPainterPath path;
        for (int g = 1; g < r.trajectory.GenerationCount(); ++g) {
            const QPointF point(X(g), Y(r.trajectory.CooperationRate[static_cast<std::size_t>(g)] / 100.0));
            if (g == 1) path.moveTo(point);
            else path.lineTo(point);
        }
        p.drawPath(path);
    }
    p.setClipping(false);

    // Legend with the whole names, and the caption.
    p.setFont(label);
    for (const LegendItem& item : legend) {
        const QRectF box = item.box.translated(kMargin, legendTop);
        // The swatch as a path, with round joins: QSvgGenerator writes a drawn line as a <polyline>,
        // and ImageMagick's own SVG renderer stops the whole drawing at a <polyline> stroked with
        // round caps and bevel joins (a QPen's default join).
        QPainterPath swatch;
        swatch.moveTo(box.left() + 2, box.center().y());
        swatch.lineTo(box.left() + kSwatch - 2, box.center().y());
        p.setPen(CurvePen(item.colour, item.dash == CurveDash::kSolid ? 3 : 2.4, item.dash));
        p.drawPath(swatch);
        p.setPen(Qt::black);
        p.drawText(box.adjusted(kSwatch + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, item.name);
    }
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(kMargin, H - kMargin - captionBox.height(), W - 2 * kMargin, captionBox.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    p.restore();
}

QImage ChartImage(const World& w, ChartKind kind, QSize size, int scale) {
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    PaintChart(painter, w, kind, size);
    painter.end();
    return image;
}

QByteArray ChartSvg(const World& w, ChartKind kind, QSize size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The size is written in millimetres; at the 96 dots per inch other programs assume, it comes
    // out at `size` pixels (Qt's default of 72 made it a third larger there).
    svg.setResolution(96);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(kind == ChartKind::kPopulations ? QStringLiteral("DUELLO: populations")
                                                 : QStringLiteral("DUELLO: cooperations"));
    svg.setDescription(ChartCaption(w));
    QPainter painter(&svg);
    PaintChart(painter, w, kind, size);
    painter.end();
    return buffer.data();
}

bool SaveChart(const World& w, ChartKind kind, QSize size, int scale, const QString& path, Ui& ui) {
    return SaveWhole(path, QStringLiteral("chart"), ui, [&](QIODevice& file) {
        if (scale == 0) {
            const QByteArray svg = ChartSvg(w, kind, size);
            return file.write(svg) == svg.size();
        }
        return ChartImage(w, kind, size, scale).save(&file, "PNG");
    });
}

}  // namespace duello::ui
