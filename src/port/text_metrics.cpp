#include "port/text_metrics.h"

namespace duello {

namespace {
#include "port/text_metrics_table.inc"
}  // namespace

int TextWidthOf(const std::string& text, const TextStyle& style) {
    const int* widths = style.bold ? kBoldWidths : kRegularWidths;
    long long thousandths = 0;
    for (const char c : text) thousandths += widths[static_cast<unsigned char>(c)];
    return static_cast<int>((thousandths * style.size + 500) / 1000);
}

// DejaVu Sans: ascent 1901 and descent 483 of 2048 units.
int LineHeightOf(const TextStyle& style) { return (style.size * 2384 + 1024) / 2048; }

}  // namespace duello
