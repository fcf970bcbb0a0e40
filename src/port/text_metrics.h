// How wide a line of text is in DejaVu Sans, the font every figure is drawn in: one measure for
// the SVG, the PNG and the layout that places their words.
#pragma once

#include <string>

#include "port/canvas.h"

namespace duello {

/// The width in twips of `text` (Windows-1252 bytes) printed in style's font, kerning left out.
int TextWidthOf(const std::string& text, const TextStyle& style);

/// The height in twips of one line of style's font (ascent plus descent, about 1.17 × its size).
int LineHeightOf(const TextStyle& style);

}  // namespace duello
