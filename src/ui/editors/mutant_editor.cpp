// The mutant editor: four built-in strategies played one after the other, each for a number of moves.
#include <QComboBox>
#include <QLineEdit>

#include "ui/editors/editor_forms.h"
#include "ui/editors/editor_table.h"

namespace duello::ui {

std::unique_ptr<EditorDialog> CreateMutantEditor(const EditorFamily& family, EditorDialog::Define define, Ui& ui,
                                                 QWidget* parent) {
    auto d = std::make_unique<EditorDialog>(
        family, EditorDialog::Texts{"Definition of a mutant strategy", "Name of the strategie:"}, define, ui, parent);
    constexpr int kDuring = 1005, kStrategy = 2250, kDurationWidth = 600, kComboHeight = 345;
    // Row four has no duration: its strategy plays to the end of the meeting.
    EditorTable table{{{"Period :", 900}, {"During:", kDuring}, {"Strategy :", kStrategy}},
                      {{{"1st"}, {}}, {{"2nd"}, {}}, {{"3th"}, {}}, {{"4th"}, {}}},
                      {},
                      450};
    const TablePlacement p = AddTable(*d, table, 0, 0);
    const char* durations[3] = {"dure1", "dure2", "dure3"};
    const char* combos[4] = {"Combo1", "Combo2", "Combo3", "Combo4"};
    for (int r = 0; r < 4; ++r) {
        const int top = p.rowTops[static_cast<std::size_t>(r)];
        if (r < 3) {
            QLineEdit* box = d->AddBox(durations[r], p.columnLefts[1] + (kDuring - kDurationWidth) / 2,
                                       top + (table.rowHeight - EditorDialog::kBoxHeight) / 2, kDurationWidth);
            box->setAlignment(Qt::AlignCenter);
        }
        d->AddCombo(combos[r], p.columnLefts[2] + 120, top + (table.rowHeight - kComboHeight) / 2, kStrategy - 240);
    }
    d->FinishLayout(p.width, p.height);
    return d;
}

}  // namespace duello::ui
