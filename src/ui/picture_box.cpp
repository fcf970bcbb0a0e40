#include "ui/picture_box.h"

#include <QPainter>
#include <QResizeEvent>

#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), font_(TimesBold(8.25)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_ = QPixmap(1, 1);
    picture_.fill(Qt::white);
}

QColor PictureBox::ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void PictureBox::Clear() {
    picture_.fill(Qt::white);
    update();
}

void PictureBox::Line(int x1, int y1, int x2, int y2, Colour colour) {
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ToQColor(colour), 1.2));
    p.drawLine(QPointF(x1 / double(kTwipsPerPixel), y1 / double(kTwipsPerPixel)),
               QPointF(x2 / double(kTwipsPerPixel), y2 / double(kTwipsPerPixel)));
    update();
}

void PictureBox::Print(int x, int y, const std::string& text, Colour colour) {
    QPainter p(&picture_);
    p.setFont(font_);
    p.setPen(ToQColor(colour));
    const QFontMetrics metrics(font_);
    p.drawText(QPointF(x / double(kTwipsPerPixel), y / double(kTwipsPerPixel) + metrics.ascent()), ToQt(text));
    update();
}

int PictureBox::Width() const { return Twips(width()); }
int PictureBox::Height() const { return Twips(height()); }

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawPixmap(0, 0, picture_);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    // Keep what was drawn; the new area is white until the next drawing.
    QPixmap bigger(event->size().expandedTo(QSize(1, 1)));
    bigger.fill(Qt::white);
    QPainter(&bigger).drawPixmap(0, 0, picture_);
    picture_ = bigger;
    QWidget::resizeEvent(event);
}

}  // namespace duello::ui
