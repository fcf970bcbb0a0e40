#include "ui/picture_box.h"

#include <QPainter>

#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

double ToPixels(int twips) { return twips / double(kTwipsPerPixel); }

}  // namespace

QFont PictureBox::LabelFont() {
    // Drawn without antialiasing, a small sans-serif face stays crisp where Times turns ragged.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    return font;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetTextFont(LabelFont());
    picture_ = QPixmap(1, 1);
    picture_.fill(Qt::white);
}

QColor PictureBox::ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void PictureBox::SetTextFont(const QFont& font) {
    font_ = font;
    font_.setStyleStrategy(QFont::NoAntialias);
}

QPixmap& PictureBox::Surface() {
    // A hidden box receives its resize event only when shown: follow the size here. The pixmap has
    // the screen's pixels (device pixel ratio), so that the drawing stays crisp on a dense screen.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    if (picture_.deviceIndependentSize().toSize() != size || picture_.devicePixelRatio() != ratio) {
        QPixmap resized((QSizeF(size) * ratio).toSize());
        resized.setDevicePixelRatio(ratio);
        resized.fill(Qt::white);
        QPainter(&resized).drawPixmap(0, 0, picture_);
        picture_ = resized;
    }
    return picture_;
}

QPixmap PictureBox::Picture() { return Surface(); }

void PictureBox::Clear() {
    Surface().fill(Qt::white);
    blank_ = true;
    update();
}

void PictureBox::Line(int x1, int y1, int x2, int y2, Colour colour) {
    if (x1 != x2 && y1 != y2) {
        CurveLine(x1, y1, x2, y2, colour);
        return;
    }
    // Axes and ticks: whole pixels, sharp.
    blank_ = false;
    QPainter p(&Surface());
    p.setPen(QPen(ToQColor(colour), 1));
    p.drawLine(Px(x1), Px(y1), Px(x2), Px(y2));
    update();
}

void PictureBox::CurveLine(int x1, int y1, int x2, int y2, Colour colour) {
    // Curves: smooth and of one width, flat stretches included.
    blank_ = false;
    QPainter p(&Surface());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ToQColor(colour), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(ToPixels(x1), ToPixels(y1)), QPointF(ToPixels(x2), ToPixels(y2)));
    update();
}

void PictureBox::Print(int x, int y, const std::string& text, Colour colour) {
    blank_ = false;
    QPainter p(&Surface());
    p.setFont(font_);
    p.setPen(ToQColor(colour));
    const QFontMetrics metrics(font_);
    p.drawText(QPoint(Px(x), Px(y) + metrics.ascent()), ToQt(text));
    update();
}

int PictureBox::Width() const { return Twips(width()); }
int PictureBox::Height() const { return Twips(height()); }

int PictureBox::TextWidth(const std::string& text) const {
    return Twips(QFontMetrics(font_).horizontalAdvance(ToQt(text)));
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, Surface());
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace duello::ui
