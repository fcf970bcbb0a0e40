// A picture box: a persistent drawing kept in a pixmap, drawn through the Canvas port in twips.
// What is drawn survives while the box is covered or hidden.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include "port/canvas.h"

namespace duello::ui {

class PictureBox : public QWidget, public Canvas {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void Clear() override;
    void Line(int x1, int y1, int x2, int y2, Colour colour) override;
    void CurveLine(int x1, int y1, int x2, int y2, Colour colour) override;
    void Print(int x, int y, const std::string& text, Colour colour) override;
    int Width() const override;
    int Height() const override;
    int TextWidth(const std::string& text) const override;
    /// A kept run's curves: the stroke's width (one pixel for 15 twips) and a dash of short segments.
    void Polyline(std::span<const Point> points, const Stroke& stroke) override;
    void FillRect(int x, int y, int width, int height, Colour colour) override;
    /// The presentation look's text: DejaVu Sans at the style's size, antialiased.
    void Text(int x, int y, const std::string& text, const TextStyle& style) override;

    /// The drawing as it stands, at the box's size in the screen's pixels (its device pixel ratio set),
    /// whether or not the box is visible.
    QPixmap Picture();
    /// True while nothing has been drawn since the box was made or last cleared.
    bool Blank() const { return blank_; }
    /// Font of the printed texts. It is drawn without antialiasing, so that a text printed again
    /// in the background colour erases it completely.
    void SetTextFont(const QFont& font);
    /// The font of the chart labels.
    static QFont LabelFont();

    static QColor ToQColor(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The pixmap at the box's current size, keeping what was drawn.
    QPixmap& Surface();

    QPixmap picture_;
    QFont font_;
    bool blank_ = true;
};

}  // namespace duello::ui
