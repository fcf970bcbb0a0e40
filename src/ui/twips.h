// Geometry in twips: 15 twips are one pixel at 96 dpi.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace duello::ui {

inline constexpr int kTwipsPerPixel = 15;

inline int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
inline int Twips(int pixels) { return pixels * kTwipsPerPixel; }

/// A rectangle given as Left, Top, Width, Height in twips.
inline QRect TwipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

/// "Times New Roman" bold at the given point size (fontconfig maps it to Liberation Serif).
inline QFont TimesBold(double points) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

}  // namespace duello::ui
