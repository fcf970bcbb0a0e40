// A picture box: a persistent drawing kept in a pixmap, drawn through the Canvas port in twips.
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
    void Print(int x, int y, const std::string& text, Colour colour) override;
    int Width() const override;
    int Height() const override;

    /// The drawing as it stands (what is shown, whether or not the box is visible).
    const QPixmap& Picture() const { return picture_; }
    void SetTextFont(const QFont& font) { font_ = font; }

    static QColor ToQColor(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap picture_;
    QFont font_;
};

}  // namespace duello::ui
