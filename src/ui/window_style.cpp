#include "ui/window_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <cmath>

namespace duello::ui {

namespace {

// True when the painter maps logical pixels onto whole device pixels (scale 1, 2, ...): the base
// style's lines then land on whole pixels and are left as they are.
bool WholePixels(const QTransform& t) {
    auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    return t.type() <= QTransform::TxScale && whole(t.m11()) && whole(t.m22()) && whole(t.dx()) && whole(t.dy());
}

bool KeyboardFocus(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

}  // namespace

WindowStyle::WindowStyle(const QString& baseName) : QProxyStyle(baseName) {}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    switch (element) {
        case PE_Frame:
            // The frame of list boxes, multi-line text boxes, trees and grids: one device pixel in
            // the colour of the base style's frame, as the base style draws it on a whole scale. On
            // a fractional scale the base style strokes it at half device pixels, where the
            // widget's clip or its viewport (a child placed by rounding) cuts an edge off.
            if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
                !WholePixels(painter->deviceTransform()) &&
                !(widget && widget->inherits("QComboBoxPrivateContainer"))) {
                FillRing(painter, option->rect, 1, option->palette.window().color().darker(140).lighter(108),
                         RingWidth::kDevicePixels);
                return;
            }
            break;
        case PE_FrameFocusRect:
            // Radio buttons, check boxes and the current cell of a grid or list.
            if (option->state & State_KeyboardFocusChange) DrawFocusMark(painter, option->rect);
            return;
        default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void WindowStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && KeyboardFocus(option))
        DrawFocusMark(painter, subElementRect(SE_PushButtonFocusRect, option, widget));
}

void InstallWindowStyle() {
    if (qobject_cast<WindowStyle*>(QApplication::style())) return;
    QApplication::setStyle(new WindowStyle(QApplication::style()->name()));
}

QColor FocusColour() { return QColor(0x00, 0x33, 0xCC); }

void DrawFocusMark(QPainter* painter, const QRect& rect) {
    FillRing(painter, rect, 2, FocusColour(), RingWidth::kLogicalPixels);
}

void FillRing(QPainter* painter, const QRect& rect, int width, const QColor& colour, RingWidth unit) {
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxScale) {
        // Rotated or sheared (never in a window): plain rectangles in logical pixels.
        const QRect inner = rect.adjusted(width, width, -width, -width);
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
        painter->fillRect(QRect(rect.left(), inner.bottom() + 1, rect.width(), width), colour);
        painter->fillRect(QRect(rect.left(), inner.top(), width, inner.height()), colour);
        painter->fillRect(QRect(inner.right() + 1, inner.top(), width, inner.height()), colour);
        return;
    }
    auto x = [&t](int logical) { return qRound(t.m11() * logical + t.dx()); };
    auto y = [&t](int logical) { return qRound(t.m22() * logical + t.dy()); };
    const int left = x(rect.left()), right = x(rect.left() + rect.width());
    const int top = y(rect.top()), bottom = y(rect.top() + rect.height());
    const bool logical = unit == RingWidth::kLogicalPixels;
    const int innerLeft = logical ? x(rect.left() + width) : left + width;
    const int innerRight = logical ? x(rect.left() + rect.width() - width) : right - width;
    const int innerTop = logical ? y(rect.top() + width) : top + width;
    const int innerBottom = logical ? y(rect.top() + rect.height() - width) : bottom - width;
    painter->save();
    // Device pixels from here on: the world transform undoes the device's own.
    painter->setWorldTransform(t.inverted() * painter->worldTransform());
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(left, top, right - left, innerTop - top), colour);
    painter->fillRect(QRect(left, innerBottom, right - left, bottom - innerBottom), colour);
    painter->fillRect(QRect(left, innerTop, innerLeft - left, innerBottom - innerTop), colour);
    painter->fillRect(QRect(innerRight, innerTop, right - innerRight, innerBottom - innerTop), colour);
    painter->restore();
}

}  // namespace duello::ui
