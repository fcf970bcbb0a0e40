#include "editors/editor_checks.h"

#include <string_view>

#include "model/move_helpers.h"

namespace duello {

namespace {

// The error flag and the messages of one press of OK.
class Checks {
public:
    explicit Checks(EditorCheck& result) : result_(result) {}
    void Fail(const char* message) {
        result_.messages.emplace_back(message);
        result_.error = true;
    }
    bool NoError() const { return !result_.error; }

private:
    EditorCheck& result_;
};

bool AllOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// Boxes [first, last) each of exactly one character.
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

// Empty name: the family prefix and the first six characters of the definition.
void NameOrDefault(EditorCheck& r, const EditorFamily& family, const std::string& name) {
    r.record.Name = name.empty() ? family.prefix + r.record.Definition.substr(0, 6) : name;
}

// The six grid families: first-move box, then one box per situation.
void CheckGrid(const EditorFamily& family, const std::vector<std::string>& boxes, const std::string& name,
               EditorCheck& r) {
    Checks checks(r);
    const int16_t code = family.code;
    const bool twoFirstMoves = code == kTwoMoves02 || code == kReactive12 || code == kReactive22;
    const std::size_t firstLength = twoFirstMoves ? 2 : 1;
    if (code == kReactive22) {
        // Two steps: the first move and the left table, then the right table.
        if (boxes[0].size() != 2 || !OneCharacterEach(boxes, 1, 9)) checks.Fail(kOneCharacterEach);
        if (!OneCharacterEach(boxes, 9, boxes.size())) checks.Fail(kOneCharacterEach);
    } else if (boxes[0].size() != firstLength || !OneCharacterEach(boxes, 1, boxes.size())) {
        checks.Fail(twoFirstMoves ? kOneCharacterExceptFirst : kOneCharacterEach);
    }

    r.record.Definition = UpperMoves(Joined(boxes));
    const std::size_t length = firstLength + boxes.size() - 1;
    if (name.empty()) {
        NameOrDefault(r, family, name);
    } else {
        r.record.Name = name;
        if (checks.NoError() && r.record.Definition.size() != length) checks.Fail(kNotCorrectlyDefined);
    }

    const std::string_view definition = r.record.Definition;
    if (code == kState01E) {
        if (checks.NoError() && !AllOf(definition.substr(0, 5), "CDR")) checks.Fail(kOnlyCdrEachCase);
        const std::string_view states = definition.size() > 5 ? definition.substr(5) : std::string_view{};
        if (checks.NoError() && !AllOf(states, "01")) checks.Fail(kOnlyBooleanStates);
    } else if (checks.NoError() && !AllOf(definition, "CDR")) {
        checks.Fail(kOnlyCdrEachCase);
    }
}

void CheckPeriodic(const EditorFamily& family, const std::vector<std::string>& boxes, const std::string& name,
                   EditorCheck& r) {
    Checks checks(r);
    if (boxes[0].size() > 10) checks.Fail(kAtMostTenCharacters);
    r.record.Definition = UpperMoves(boxes[0]);
    NameOrDefault(r, family, name);
    if (checks.NoError() && r.record.Definition.empty()) checks.Fail(kNotCorrectlyDefined);
    if (checks.NoError() && !AllOf(r.record.Definition, "CDR")) checks.Fail(kOnlyCdrEachChoice);
}

// Gradual and n TIT FOR p TAT k: a first move and three number boxes, which are not tested.
void CheckPunisher(const EditorFamily& family, const std::vector<std::string>& boxes, const std::string& name,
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

void CheckMutant(const EditorFamily& family, const std::vector<std::string>& boxes, const std::string& name,
                 EditorCheck& r) {
    Checks checks(r);
    std::string definition;
    for (const auto& b : boxes) definition += b + "#";
    r.record.Definition = definition + "#";
    NameOrDefault(r, family, name);
    if (boxes[0].empty() || boxes[6].empty()) checks.Fail(kFirstAndLastStrategies);
    // Each field ends with "#": one inside a box would shift every field after it.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].find('#') != std::string::npos) {
            checks.Fail(HashInMutantBox(i).c_str());
            break;
        }
    }
}

}  // namespace

std::string HashInMutantBox(std::size_t index) {
    const std::string box = (index % 2 == 0 ? "Strategy " : "Duration ") + std::to_string(index / 2 + 1);
    return box + " can't hold \"#\": it separates the strategies and durations of the definition.";
}

EditorCheck CheckEditor(const EditorFamily& family, const EditorInput& input) {
    EditorCheck r;
    r.record.Family = family.code;
    r.record.Population = 100;
    r.record.Comment = input.comment;
    std::vector<std::string> boxes = input.boxes;
    boxes.resize(family.boxes.size());
    switch (family.code) {
        case kPeriodic: CheckPeriodic(family, boxes, input.name, r); break;
        case kGradual:
        case kTitForTat: CheckPunisher(family, boxes, input.name, r); break;
        case kMutant: CheckMutant(family, boxes, input.name, r); break;
        default: CheckGrid(family, boxes, input.name, r); break;
    }
    return r;
}

}  // namespace duello
