#include "editors/editor_families.h"

#include <array>

#include "model/strategy_record.h"

namespace duello {

namespace {

constexpr EditorBox kOneBox[] = {{""}};
constexpr EditorBox kFiveBoxes[] = {{""}, {""}, {""}, {""}, {""}};
constexpr EditorBox kNineBoxes[] = {{""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}};
constexpr EditorBox kSeventeenBoxes[] = {{""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""},
                                         {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}};
// Gradual: first move, multiplier, calm length, exponent (which starts at 1).
constexpr EditorBox kGradualBoxes[] = {{""}, {""}, {""}, {"1"}};
// n TIT FOR p TAT k: first move, threshold, punishment length, calm length.
constexpr EditorBox kTitForTatBoxes[] = {{""}, {""}, {""}, {""}};
// Mutant: strategy 1, duration 1, strategy 2, duration 2, strategy 3, duration 3, strategy 4.
constexpr EditorBox kMutantBoxes[] = {{""}, {"0"}, {""}, {"0"}, {""}, {"0"}, {""}};

// One editor per known family code 1..kFamilyCodeCount - 1, in code order.
constexpr std::array<EditorFamily, kFamilyCodeCount - 1> kFamilies = {{
    {kPeriodic, "per_", kOneBox},
    {kReactive11, "str11_", kFiveBoxes},
    {kTwoMoves02, "str02_", kFiveBoxes},
    {kState01E, "01E_", kNineBoxes},
    {kGradual, "grad_", kGradualBoxes},
    {kBalance11B, "str11B_", kNineBoxes},
    {kReactive12, "str12_", kNineBoxes},
    {kReactive22, "str22_", kSeventeenBoxes},
    {kTitForTat, "nTFpTk_", kTitForTatBoxes},
    {kMutant, "mutant_", kMutantBoxes},
}};
static_assert(kFamilies.back().code == kFamilyCodeCount - 1, "every family code needs its editor in kFamilies");

}  // namespace

const EditorFamily* FindEditorFamily(int code) {
    if (code < 1 || code > static_cast<int>(kFamilies.size())) return nullptr;
    return &kFamilies[static_cast<std::size_t>(code - 1)];
}

std::span<const EditorFamily> EditorFamilies() { return kFamilies; }

std::vector<std::string> StartValues(const EditorFamily& family) {
    std::vector<std::string> values;
    for (const EditorBox& b : family.boxes) values.emplace_back(b.startValue);
    return values;
}

}  // namespace duello
