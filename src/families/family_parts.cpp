#include "families/family_parts.h"

#include "model/move_helpers.h"
#include "model/text_number.h"

namespace duello {

std::vector<std::string> StartValues(const FamilyInfo& family) {
    std::vector<std::string> values;
    for (const BoxSpec& b : family.boxes) values.emplace_back(b.startValue);
    return values;
}

std::string HashInMutantBox(std::size_t index) {
    const std::string box = (index % 2 == 0 ? "Strategy " : "Duration ") + std::to_string(index / 2 + 1);
    return box + " can't hold \"#\": it separates the strategies and durations of the definition.";
}

bool AllOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

bool OneCharacterEach(const std::vector<std::string>& boxes, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i)
        if (boxes[i].size() != 1) return false;
    return true;
}

std::string Joined(const std::vector<std::string>& boxes) {
    std::string s;
    for (const auto& b : boxes) s += b;
    return s;
}

void NameOrDefault(EditorCheck& r, const FamilyInfo& family, const std::string& name) {
    r.record.Name = name.empty() ? family.prefix + r.record.Definition.substr(0, 6) : name;
}

void CheckGridBoxes(const FamilyInfo& family, const GridCheck& how, const std::vector<std::string>& boxes,
                    const std::string& name, EditorCheck& r) {
    Checks checks(r);
    const bool twoFirstMoves = how.firstLength == 2;
    if (how.twoSteps) {
        // Two steps: the first move and the left table, then the right table.
        if (boxes[0].size() != how.firstLength || !OneCharacterEach(boxes, 1, 9)) checks.Fail(kOneCharacterEach);
        if (!OneCharacterEach(boxes, 9, boxes.size())) checks.Fail(kOneCharacterEach);
    } else if (boxes[0].size() != how.firstLength || !OneCharacterEach(boxes, 1, boxes.size())) {
        checks.Fail(twoFirstMoves ? kOneCharacterExceptFirst : kOneCharacterEach);
    }

    r.record.Definition = UpperMoves(Joined(boxes));
    const std::size_t length = how.firstLength + boxes.size() - 1;
    if (name.empty()) {
        NameOrDefault(r, family, name);
    } else {
        r.record.Name = name;
        if (checks.NoError() && r.record.Definition.size() != length) checks.Fail(kNotCorrectlyDefined);
    }

    const std::string_view definition = r.record.Definition;
    if (how.moveLetters > 0) {
        if (checks.NoError() && !AllOf(definition.substr(0, how.moveLetters), "CDR")) checks.Fail(kOnlyCdrEachCase);
        const std::string_view states =
            definition.size() > how.moveLetters ? definition.substr(how.moveLetters) : std::string_view{};
        if (checks.NoError() && !AllOf(states, "01")) checks.Fail(kOnlyBooleanStates);
    } else if (checks.NoError() && !AllOf(definition, "CDR")) {
        checks.Fail(kOnlyCdrEachCase);
    }
}

void CheckNumberBoxes(const FamilyInfo& family, const std::vector<std::string>& boxes, const std::string& name,
                      EditorCheck& r) {
    Checks checks(r);
    if (boxes[0].size() != 1) checks.Fail(kFirstChoiceOneCharacter);
    r.record.Definition = UpperMoves(boxes[0] + boxes[1] + "_" + boxes[2] + "_" + boxes[3]);
    NameOrDefault(r, family, name);
    if (!name.empty() && r.record.Definition.size() < 3) checks.Fail(kNotCorrectlyDefined);
    if (checks.NoError() && !AllOf(r.record.Definition.substr(0, 1), "CDR_")) checks.Fail(kOnlyCdrFirstChoice);
    // The numbers are read between the first "_" after the first two characters and the next one: a
    // "_" in the first two numbers, or an empty first number followed by others, would give the
    // strategy other numbers than typed. The last number takes the rest, whatever it holds.
    if (boxes[1].find('_') != std::string::npos || boxes[2].find('_') != std::string::npos)
        checks.Fail(kUnderscoreInNumber);
    else if (boxes[1].empty() && !(boxes[2].empty() && boxes[3].empty())) checks.Fail(kEmptyFirstNumber);
}

namespace {

// Characters first..last (1-based, inclusive) of text; empty where the text is shorter.
std::string Part(std::string_view text, std::size_t first, std::size_t last) {
    if (first < 1 || first > text.size() || last < first) return {};
    return std::string(text.substr(first - 1, last - first + 1));
}

std::string RestFrom(std::string_view text, std::size_t first) { return Part(text, first, text.size()); }

}  // namespace

std::vector<std::string> SplitGrid(std::string_view d, std::size_t firstLength, std::size_t boxCount) {
    std::vector<std::string> boxes{Part(d, 1, firstLength)};
    for (std::size_t i = 1; i < boxCount; ++i) boxes.push_back(Part(d, firstLength + i, firstLength + i));
    return boxes;
}

// The separators are looked for from position 2, so that an empty first number (the editors leave
// number boxes untested) comes back empty; a missing separator leaves the later boxes empty; the last
// box takes the rest.
std::vector<std::string> SplitNumberBoxes(std::string_view d) {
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

std::array<std::string, 3> SplitNumberFields(std::string_view d) {
    std::array<std::string, 3> fields;
    const std::size_t len = d.size();
    // 0-based index of the first "_" at or after position 3 (index 2), len when there is none.
    std::size_t u1 = len > 2 ? d.find('_', 2) : std::string_view::npos;
    if (u1 == std::string_view::npos) u1 = len;
    std::size_t u2 = u1 < len ? d.find('_', u1 + 1) : std::string_view::npos;
    if (u2 == std::string_view::npos) u2 = len;
    if (u1 > 1) fields[0] = std::string(d.substr(1, u1 - 1));
    if (u1 + 1 < u2) fields[1] = std::string(d.substr(u1 + 1, u2 - u1 - 1));
    if (u2 + 1 < len) fields[2] = std::string(d.substr(u2 + 1));
    return fields;
}

std::array<std::string, 8> SplitMutantFields(std::string_view d) {
    std::array<std::string, 8> fields;
    std::size_t start = 0;
    for (auto& field : fields) {
        if (start > d.size()) break;
        std::size_t hash = d.find('#', start);
        if (hash == std::string_view::npos) hash = d.size();
        field = std::string(d.substr(start, hash - start));
        start = hash + 1;
    }
    return fields;
}

std::string RandomLetters(World& w, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += RandomLetter(w);
    return s;
}

namespace {

// A whole number of 1..4: the integer part of 5 × u, drawn again while 0.
int OneToFour(World& w) {
    int x = 0;
    while (x == 0) x = static_cast<int>(5 * w.Rng.Next());
    return x;
}

}  // namespace

std::string RandomNumberDefinition(World& w) {
    std::string d = RandomLetters(w, 1);
    const int a = OneToFour(w), b = OneToFour(w), c = OneToFour(w);
    return d + NumberText(a) + "_" + NumberText(b) + "_" + NumberText(c);
}

}  // namespace duello
