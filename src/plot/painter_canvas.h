// A Canvas painting through a QPainter whose units are pixels: figures onto a QImage for PNG files,
// or onto a window. Text is DejaVu Sans placed with the core's widths, as the SVG canvas places it.
#pragma once

#include <QColor>
#include <QPainter>

#include "port/canvas.h"

namespace duello {

class PainterCanvas : public Canvas {
public:
    /// Paints onto painter (already begun, its units pixels) a drawing of width × height twips.
    PainterCanvas(QPainter& painter, int width, int height);

    void Clear() override;
    void Line(int x1, int y1, int x2, int y2, Colour colour) override;
    void Print(int x, int y, const std::string& text, Colour colour) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int TextWidth(const std::string& text) const override;

    void Polyline(std::span<const Point> points, const Stroke& stroke) override;
    void FillPolygon(std::span<const Point> points, Colour colour) override;
    void FillRect(int x, int y, int width, int height, Colour colour) override;
    void Text(int x, int y, const std::string& text, const TextStyle& style) override;

    static QColor ToQColor(Colour colour);

private:
    QPainter& painter_;
    int width_, height_;
};

/// A figure of width × height twips drawn by `draw` as a PNG image of scale pixels per pixel.
QByteArray FigurePng(int width, int height, int scale, void (*draw)(Canvas&, void*), void* context);

}  // namespace duello
