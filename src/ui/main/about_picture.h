// The picture of the about box: the program's name over a payoff matrix and two replayed curves.
#pragma once

#include <QPixmap>

namespace duello::ui {

/// The about picture, 340 x 255 device-independent pixels drawn at the given device pixel ratio.
QPixmap AboutPicture(qreal ratio);

}  // namespace duello::ui
