/*
 * Wraps text greedily at spaces to a measured width, and derives a figure's label size from its
 * height.
 */
#include "figures/figure_text.h"

#include <algorithm>

#include "port/text_metrics.h"

namespace duello {

std::vector<std::string> WrapText(const std::string& text, const TextStyle& style, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // A word wider than the width is not broken; it gets its own line.
        if (!line.empty() && TextWidthOf(longer, style) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Whole steps of 15 from 150 to 210: a height of 5000 gives 333 / 28 = 11, so 165.
int FigureLabelSize(int height) { return std::clamp(height / 15 / 28, 10, 14) * 15; }

}  // namespace duello
