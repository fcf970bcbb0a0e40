// The six grid editors (1 1, 0 2, 0 1 E, 1 1 B, 1 2, 2 2): a first-move box and a table of situations.
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "editors/editor_checks.h"
#include "ui/editors/editor_forms.h"
#include "ui/editors/editor_table.h"

namespace duello::ui {

namespace {

// The box is 315 high and starts at 15, which leaves 15 twips above and below it in this row.
constexpr int kFirstRowHeight = 345;
// Leaves 195 twips between the first-move row and the table.
constexpr int kTableTop = 540;

// "I play first:" and the first-move box, which holds two letters in 0 2, 1 2 and 2 2.
int AddFirstMove(EditorDialog& d, bool twoLetters) {
    // The box position and the returned right end are both computed from this text's width, so a
    // change to the 165 gap has to be made in both places.
    const QString label = QStringLiteral("I play first:");
    d.AddLabel(label, 0, 0, 0, kFirstRowHeight);
    const int width = twoLetters ? 525 : kTableBoxWidth;
    QLineEdit* box = d.AddBox("Text1", TextTwips(label) + 165, 15, width);
    box->setAlignment(Qt::AlignCenter);
    return TextTwips(label) + 165 + width;
}

// Gives the nested braces in the cases below the type TableRow: the first inner list holds the
// letters, the second the box names.
std::vector<TableRow> Rows(std::initializer_list<TableRow> rows) { return rows; }

}  // namespace

// Each case creates the dialog, adds the first-move row and then its table or tables, while width
// and height collect the extent for the single FinishLayout call at the end. An unknown code
// returns null before a dialog is made.
std::unique_ptr<EditorDialog> CreateGridEditor(const EditorFamily& family, EditorDialog::Define define, Ui& ui,
                                               QWidget* parent) {
    std::unique_ptr<EditorDialog> d;
    int width = 0;
    int height = 0;
    // Has to run first in a case, since AddFirstMove and table both dereference d.
    auto make = [&](EditorDialog::Texts texts) {
        d = std::make_unique<EditorDialog>(family, texts, define, ui, parent);
    };
    // Only ever widens the extent. The cases assign AddFirstMove's result to width outright, so
    // that call must come before this one or the table's width would be lost.
    auto table = [&](const EditorTable& t, int left) {
        TablePlacement p = AddTable(*d, t, left, kTableTop);
        width = std::max(width, left + p.width);
        height = std::max(height, kTableTop + p.height);
        return p;
    };

    switch (family.code) {
        case kReactive11: {
            // Five boxes with three letters each give 3^5 = 243 strategies.
            make({"Definition of a 1 1 strategy", "Name of the strategie:", "C:cooperate     D:defect     R:random",
                  "This family can define 243 different strategies."});
            width = AddFirstMove(*d, false);
            // The first letter is my move and the second his, so Text4 answers my C and his D. The
            // 1 1 B table has these columns the other way round.
            table({{{"Me", 900}, {"Him", 900}, {"I play", 900}},
                   Rows({{{"C", "C"}, {"Text3"}},
                         {{"C", "D"}, {"Text4"}},
                         {{"D", "C"}, {"Text5"}},
                         {{"D", "D"}, {"Text6"}}}),
                   {}},
                  0);
            for (const char* box : {"Text1", "Text3", "Text4", "Text5", "Text6"})
                d->WatchTyping(box, kOneCharacterPerMove, true);
            break;
        }
        case kTwoMoves02: {
            // The first-move box holds two letters and the table four, so 3^6 = 729.
            make({"Definition of a 0 2 strategy", "Name of the strategy:", "C:cooperate    D:defect     R:au hazard",
                  "This family can define 729 different strategies."});
            width = AddFirstMove(*d, true);
            table({{{"Him - 2", 900}, {"Him - 1", 900}, {"I play", 900}},
                   Rows({{{"C", "C"}, {"Text3"}},
                         {{"C", "D"}, {"Text4"}},
                         {{"D", "C"}, {"Text5"}},
                         {{"D", "D"}, {"Text6"}}}),
                   {}},
                  0);
            break;
        }
        case kState01E: {
            make({"Definition of a 0 1 E strategy", "Name of the strategy:", "C: cooperate     D: defect     R: random",
                  "This family can define 2592 different strategies."});
            width = AddFirstMove(*d, false);
            // Two letter columns are followed by two box columns, and a row's boxes follow the
            // column order: Text7 is the next state and Text3 the move. Swapping the names in a
            // row would swap state and move.
            table({{{"State", 900}, {"Opponent", 1005}, {"Next state", 1080}, {"I play", 900}},
                   Rows({{{"0", "C"}, {"Text7", "Text3"}},
                         {{"1", "C"}, {"Text8", "Text4"}},
                         {{"0", "D"}, {"Text9", "Text5"}},
                         {{"1", "D"}, {"Text10", "Text6"}}}),
                   {}},
                  0);
            // The move boxes and the state boxes get different messages, and neither group is
            // tested again when the focus leaves.
            for (const char* box : {"Text3", "Text4", "Text5", "Text6"})
                d->WatchTyping(box, kOneCharacterPerMove, false);
            for (const char* box : {"Text7", "Text8", "Text9", "Text10"})
                d->WatchTyping(box, kOneCharacterPerState, false);
            break;
        }
        case kBalance11B: {
            make({"Definition of a 1 1 B strategy", "Name of the strategy:", "C:cooperate    D:defect     R:random",
                  "This family can define 19683 different strategies."});
            width = AddFirstMove(*d, false);
            // The same four situations appear twice, Text3 to Text6 for the first group and Text7
            // to Text10 for the second, with a separator after row 4. Here his move comes first,
            // so Text4 answers his C and my D.
            TablePlacement p = table({{{"Him", 900}, {"Me", 900}, {"I play", 900}},
                                      Rows({{{"C", "C"}, {"Text3"}},
                                            {{"C", "D"}, {"Text4"}},
                                            {{"D", "C"}, {"Text5"}},
                                            {{"D", "D"}, {"Text6"}},
                                            {{"C", "C"}, {"Text7"}},
                                            {{"C", "D"}, {"Text8"}},
                                            {{"D", "C"}, {"Text9"}},
                                            {{"D", "D"}, {"Text10"}}}),
                                      {4}},
                                     0);
            // Each group of four rows is named beside it.
            const char* groups[2] = {"He have defect more than cooperate in the past",
                                     "He have cooperate more or equal then defect in the past"};
            // Counts on the table standing at left 0: it is 3 * 900 + 90 = 2790 wide, so the
            // labels start at 2970 and the content ends at 5490.
            const int groupLeft = p.width + 180;
            const int groupWidth = 2520;
            for (int g = 0; g < 2; ++g) {
                // Group g starts at row 4 * g and its label spans four rows of the default height,
                // so the table must keep that row height.
                QLabel* label = d->AddLabel(QString::fromLatin1(groups[g]), groupLeft, p.rowTops[4 * g], groupWidth,
                                            4 * kTableRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
                label->setWordWrap(true);
                label->setObjectName(QStringLiteral("group_%1").arg(g + 1));
            }
            // The labels lie outside the table, so the table lambda has not counted them.
            width = std::max(width, groupLeft + groupWidth);
            break;
        }
        case kReactive12: {
            make({"Definition of a 1 2 strategy", "Name of the strategy:", "C: cooperate     D: defect     R: random",
                  "This family can define 59 049 different strategies."});
            width = AddFirstMove(*d, true);
            // With C as 0 and D as 1, the letters of a row spell its number n in binary and its
            // box is Text(n + 3): D C D is 5, hence Text8.
            table({{{"Me - 1", 840}, {"Him - 2", 840}, {"Him - 1", 840}, {"I play", 840}},
                   Rows({{{"C", "C", "C"}, {"Text3"}},
                         {{"C", "C", "D"}, {"Text4"}},
                         {{"C", "D", "C"}, {"Text5"}},
                         {{"C", "D", "D"}, {"Text6"}},
                         {{"D", "C", "C"}, {"Text7"}},
                         {{"D", "C", "D"}, {"Text8"}},
                         {{"D", "D", "C"}, {"Text9"}},
                         {{"D", "D", "D"}, {"Text10"}}}),
                   {}},
                  0);
            break;
        }
        case kReactive22: {
            make({"Definition of a 2 2 strategy", "Name of the strategy:", "C: cooperate     D: defect     R: random",
                  "This family can define 387 420 489 different strategies."});
            width = AddFirstMove(*d, true);
            const std::vector<TableColumn> columns = {
                {"Him - 2", 750}, {"Him - 1", 750}, {"Me - 2", 750}, {"Me - 1", 750}, {"I play", 750}};
            // Cooperation is written C, defection T; the last move is the lowest binary digit.
            static const char* const kBoxes[16] = {"Text3",  "Text4",  "Text5",  "Text6",  "Text7",  "Text8",
                                                   "Text9",  "Text10", "Text11", "Text12", "Text13", "Text14",
                                                   "Text15", "Text16", "Text17", "Text18"};
            static const char* const kLetters[2] = {"C", "T"};
            int left = 0;
            // The sixteen situations are split into two tables of eight, and half supplies the
            // highest digit, Him - 2. For half 1 and i = 5 the letters are T T C T and the box is
            // kBoxes[13], Text16.
            for (int half = 0; half < 2; ++half) {
                EditorTable t{columns, {}, {}};
                for (int i = 0; i < 8; ++i) {
                    t.rows.push_back({{kLetters[half], kLetters[(i >> 2) & 1], kLetters[(i >> 1) & 1], kLetters[i & 1]},
                                      {kBoxes[8 * half + i]}});
                }
                // Each table is 5 * 750 + 90 = 3840 wide, so the second starts at 4080.
                left += table(t, left).width + 240;
            }
            break;
        }
        // Must return here, because d is still null and the call after the switch would
        // dereference it.
        default: return nullptr;
    }
    d->FinishLayout(width, height);
    return d;
}

}  // namespace duello::ui
