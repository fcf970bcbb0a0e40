#include "editors/definition_split.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "model/text_number.h"

namespace duello {

namespace {

// Characters first..last (1-based, inclusive) of text; empty where the text is shorter.
std::string Part(std::string_view text, std::size_t first, std::size_t last) {
    if (first < 1 || first > text.size() || last < first) return {};
    return std::string(text.substr(first - 1, last - first + 1));
}

std::string RestFrom(std::string_view text, std::size_t first) { return Part(text, first, text.size()); }

// Grid families: the first-move box takes firstLength characters, each later box one.
std::vector<std::string> GridBoxes(std::string_view d, std::size_t firstLength, std::size_t boxCount) {
    std::vector<std::string> boxes{Part(d, 1, firstLength)};
    for (std::size_t i = 1; i < boxCount; ++i) boxes.push_back(Part(d, firstLength + i, firstLength + i));
    return boxes;
}

// Gradual and n TIT FOR p TAT k: first move, then three numbers separated by "_". The separators are
// looked for from position 2, so that an empty first number (the editors leave number boxes untested)
// comes back empty; a missing separator leaves the later boxes empty; the last box takes the rest.
std::vector<std::string> PunisherBoxes(std::string_view d) {
    std::vector<std::string> boxes{Part(d, 1, 1), {}, {}, {}};
    const std::size_t u1 = d.size() > 1 ? d.find('_', 1) : std::string_view::npos;
    if (u1 == std::string_view::npos) {
        boxes[1] = RestFrom(d, 2);
        return boxes;
    }
    boxes[1] = Part(d, 2, u1);  // positions 2 .. u1 - 1 (u1 is 0-based here)
    const std::size_t u2 = d.find('_', u1 + 1);
    if (u2 == std::string_view::npos) {
        boxes[2] = RestFrom(d, u1 + 2);
        return boxes;
    }
    boxes[2] = Part(d, u1 + 2, u2);
    boxes[3] = RestFrom(d, u2 + 2);
    return boxes;
}

// A duration as the text of its value, read back as the same value: the shortest text as a rule;
// digits without an exponent where that text would be read otherwise (1e-05 reads as 1,
// 5.55555555555556e+25 as 5.55...), and a number too large for a double for an infinite one.
std::string DurationText(double value) {
    std::string text = PlainNumber(value);
    if (NumberOf(text) == value) return text;
    if (std::isinf(value)) return (value < 0 ? "-1" : "1") + std::string(309, '0');
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

// Mutant: fields each followed by "#"; a field past the last "#" is empty. Durations are shown as
// their numeric value, the third as a whole number.
std::vector<std::string> MutantBoxes(std::string_view d) {
    std::string fields[7];
    std::size_t start = 0;
    for (auto& f : fields) {
        if (start > d.size()) break;
        const std::size_t hash = d.find('#', start);
        f = std::string(d.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
    return {fields[0], DurationText(NumberOf(fields[1])),
            fields[2], DurationText(NumberOf(fields[3])),
            fields[4], PlainNumber(ToInt16Rounded(NumberOf(fields[5]))),
            fields[6]};
}

}  // namespace

EditorInput EditorInputOf(const StrategyRecord& strategy) {
    EditorInput input;
    input.name = strategy.Name;
    input.comment = strategy.Comment;
    const EditorFamily* family = FindEditorFamily(strategy.Family);
    if (!family) return input;
    const std::string_view d = strategy.Definition;
    const std::size_t boxCount = family->boxes.size();
    switch (family->code) {
        case kPeriodic: input.boxes = {strategy.Definition}; break;
        case kReactive11:
        case kState01E:
        case kBalance11B: input.boxes = GridBoxes(d, 1, boxCount); break;
        case kTwoMoves02:
        case kReactive12:
        case kReactive22: input.boxes = GridBoxes(d, 2, boxCount); break;
        case kGradual:
        case kTitForTat: input.boxes = PunisherBoxes(d); break;
        case kMutant: input.boxes = MutantBoxes(d); break;
    }
    return input;
}

}  // namespace duello
