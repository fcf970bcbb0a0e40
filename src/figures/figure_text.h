// Laying out a figure's text: lines wrapped at whole words within a width, in DejaVu Sans.
#pragma once

#include <string>
#include <vector>

#include "port/canvas.h"

namespace duello {

/// The text cut into lines no wider than `width` twips at its spaces (a word wider than that has
/// a line of its own); an empty text gives no line.
std::vector<std::string> WrapText(const std::string& text, const TextStyle& style, int width);

/// The pixel size of a figure's labels for a figure `height` twips high, in twips: one 28th of the
/// height in whole pixels, from 10 to 14 pixels.
int FigureLabelSize(int height);

}  // namespace duello
