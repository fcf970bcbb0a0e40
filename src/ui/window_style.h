// The program's style: the platform style with frames drawn whole on any screen scale and a keyboard
// focus mark that can be seen on every control.
#pragma once

#include <QColor>
#include <QProxyStyle>

class QPainter;

namespace duello::ui {

class WindowStyle : public QProxyStyle {
    Q_OBJECT
public:
    /// Wraps the style of the given name (the application's current one).
    explicit WindowStyle(const QString& baseName);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

/// Makes WindowStyle the application's style, once; the windows built after it use it.
void InstallWindowStyle();

/// The colour of the keyboard focus mark.
QColor FocusColour();

/// The keyboard focus mark: a ring two pixels wide just inside rect.
void DrawFocusMark(QPainter* painter, const QRect& rect);

enum class RingWidth { kLogicalPixels, kDevicePixels };

/// Fills a ring just inside rect with whole device pixels. Its outer edges are where the toolkit
/// puts the widget's on a fractional scale (each logical edge's device position, rounded), so that
/// the ring is neither cut by the widget's clip nor covered by a child placed the same way; it is
/// width logical pixels wide (their edges rounded the same way) or width device pixels.
void FillRing(QPainter* painter, const QRect& rect, int width, const QColor& colour, RingWidth unit);

}  // namespace duello::ui
