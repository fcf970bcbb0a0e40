#include "editors/editor_families.h"

#include <array>

#include "model/strategy_record.h"

namespace duello {

namespace {

constexpr EditorBox kPeriodicBoxes[] = {{"Text1", ""}};
constexpr EditorBox kFourBoxes[] = {{"Text1", ""}, {"Text3", ""}, {"Text4", ""}, {"Text5", ""}, {"Text6", ""}};
constexpr EditorBox kEightBoxes[] = {{"Text1", ""}, {"Text3", ""}, {"Text4", ""}, {"Text5", ""}, {"Text6", ""},
                                     {"Text7", ""}, {"Text8", ""}, {"Text9", ""}, {"Text10", ""}};
constexpr EditorBox kSixteenBoxes[] = {
    {"Text1", ""},  {"Text3", ""},  {"Text4", ""},  {"Text5", ""},  {"Text6", ""},  {"Text7", ""},
    {"Text8", ""},  {"Text9", ""},  {"Text10", ""}, {"Text11", ""}, {"Text12", ""}, {"Text13", ""},
    {"Text14", ""}, {"Text15", ""}, {"Text16", ""}, {"Text17", ""}, {"Text18", ""}};
// Gradual: first move, multiplier, calm length, exponent (which starts at 1).
constexpr EditorBox kGradualBoxes[] = {{"Text1", ""}, {"Text3", ""}, {"Text4", ""}, {"Text5", "1"}};
// n TIT FOR p TAT k: first move, threshold, punishment length, calm length.
constexpr EditorBox kTitForTatBoxes[] = {{"Text1", ""}, {"Text3", ""}, {"Text4", ""}, {"Text5", ""}};
constexpr EditorBox kMutantBoxes[] = {{"Combo1", ""}, {"dure1", "0"}, {"Combo2", ""}, {"dure2", "0"},
                                      {"Combo3", ""}, {"dure3", "0"}, {"Combo4", ""}};

constexpr std::array<EditorFamily, 10> kFamilies = {{
    {kPeriodic, "period", "strat_per", "per_", "Text11", kPeriodicBoxes},
    {kReactive11, "reactive", "stat_rea", "str11_", "Text11", kFourBoxes},
    {kTwoMoves02, "deux_coups_adversaire", "deux_coups_adversaires", "str02_", "Text11", kFourBoxes},
    {kState01E, "A1_E1", "adv1_etat1", "01E_", "Text11", kEightBoxes},
    {kGradual, "Graduel", "graduelles", "grad_", "Text11", kGradualBoxes},
    {kBalance11B, "A1_M1_B", "A1_M1_B_menu", "str11B_", "Text11", kEightBoxes},
    {kReactive12, "A2_M2", "A2_M2_menu", "str12_", "Text11", kEightBoxes},
    {kReactive22, "strat2_2", "strat22", "str22_", "Text19", kSixteenBoxes},
    {kTitForTat, "nTFpTk", "nom_nTFpTk", "nTFpTk_", "Text11", kTitForTatBoxes},
    {kMutant, "Mutant", "mut", "mutant_", "Text11", kMutantBoxes},
}};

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
