/*
 * Keeps a constant table from family code to the object names of an editor's widgets. Lookup is by
 * position, so the order of the entries carries the meaning and the code field is not searched.
 */
#include "ui/editors/editor_controls.h"

#include <array>

#include "model/strategy_record.h"

namespace duello::ui {

namespace {

// The table's spans point into these arrays. Text2 is absent because EditorDialog gives that name
// to the strategy's name box. kFourBoxes, kEightBoxes and kSixteenBoxes each hold one box more
// than their names say.
constexpr const char* kPeriodicBoxes[] = {"Text1"};
constexpr const char* kFourBoxes[] = {"Text1", "Text3", "Text4", "Text5", "Text6"};
constexpr const char* kEightBoxes[] = {"Text1", "Text3", "Text4", "Text5", "Text6",
                                       "Text7", "Text8", "Text9", "Text10"};
constexpr const char* kSixteenBoxes[] = {"Text1",  "Text3",  "Text4",  "Text5",  "Text6",  "Text7",
                                         "Text8",  "Text9",  "Text10", "Text11", "Text12", "Text13",
                                         "Text14", "Text15", "Text16", "Text17", "Text18"};
constexpr const char* kNumberBoxes[] = {"Text1", "Text3", "Text4", "Text5"};
constexpr const char* kMutantBoxes[] = {"Combo1", "dure1", "Combo2", "dure2", "Combo3", "dure3", "Combo4"};

// Entry i must belong to code i + 1. The kReactive22 comment box is Text19 because Text11 is
// already one of its definition boxes.
constexpr std::array<EditorControls, 10> kControls = {{
    {kPeriodic, "period", "strat_per", "Text11", kPeriodicBoxes},
    {kReactive11, "reactive", "stat_rea", "Text11", kFourBoxes},
    {kTwoMoves02, "deux_coups_adversaire", "deux_coups_adversaires", "Text11", kFourBoxes},
    {kState01E, "A1_E1", "adv1_etat1", "Text11", kEightBoxes},
    {kGradual, "Graduel", "graduelles", "Text11", kNumberBoxes},
    {kBalance11B, "A1_M1_B", "A1_M1_B_menu", "Text11", kEightBoxes},
    {kReactive12, "A2_M2", "A2_M2_menu", "Text11", kEightBoxes},
    {kReactive22, "strat2_2", "strat22", "Text19", kSixteenBoxes},
    {kTitForTat, "nTFpTk", "nom_nTFpTk", "Text11", kNumberBoxes},
    {kMutant, "Mutant", "mut", "Text11", kMutantBoxes},
}};

}  // namespace

const EditorControls* FindEditorControls(int code) {
    // Tested while still signed: code 0 would wrap to a huge index below. Code 3 gives index 2.
    if (code < 1 || code > static_cast<int>(kControls.size())) return nullptr;
    return &kControls[static_cast<std::size_t>(code - 1)];
}

std::span<const EditorControls> AllEditorControls() { return kControls; }

}  // namespace duello::ui
