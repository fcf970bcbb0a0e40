// The editors whose boxes sit inside sentences: periodic, gradual and n TIT FOR p TAT k.
#include <QLineEdit>
#include <algorithm>

#include "ui/editors/editor_forms.h"

namespace duello::ui {

namespace {

// A box of 315 sits 52 twips below the top of its line, which centres it against the text.
constexpr int kSentenceHeight = 420;
constexpr int kIndent = 360;
constexpr int kNumberBoxWidth = 570;

/// One part of a sentence: a text, or a box when box is set.
struct Piece {
    // Either text or box is set. AddSentence tests box first, so a piece with both would show only
    // the box.
    const char* text = nullptr;
    const char* box = nullptr;
    int width = 0;  ///< box width in twips
};

Piece Text(const char* text) { return {text, nullptr, 0}; }
Piece Box(const char* name, int width = kNumberBoxWidth) { return {nullptr, name, width}; }

// Lays a sentence out from left to right on line `line`; returns its right end.
int AddSentence(EditorDialog& d, int line, int left, std::initializer_list<Piece> pieces) {
    // x is the left edge of the next piece and moves on by the piece's width plus 120, for a box
    // and a text alike (45 + 75).
    int x = left;
    const int top = line * kSentenceHeight;
    for (const Piece& p : pieces) {
        if (p.box) {
            QLineEdit* box = d.AddBox(p.box, x, top + (kSentenceHeight - EditorDialog::kBoxHeight) / 2, p.width);
            box->setAlignment(Qt::AlignCenter);
            x += p.width + 120;
        } else {
            // Some pieces end in a space; it is trimmed so that the gap does not depend on how the
            // text was typed.
            const QString text = QString::fromLatin1(p.text).trimmed();
            d.AddLabel(text, x, top, 0, kSentenceHeight);
            x += TextTwips(text) + 45 + 75;
        }
    }
    // Takes off the gap after the last piece, leaving the true right end of the line.
    return x - 120;
}

}  // namespace

// Each case creates the dialog, lays out its sentences and sets width to the longest line and
// lines to their number; FinishLayout then gets lines * 420 as the height. Another code returns
// null while d is still unset.
std::unique_ptr<EditorDialog> CreateParameterEditor(const EditorFamily& family, EditorDialog::Define define, Ui& ui,
                                                    QWidget* parent) {
    const char* legend = "C: cooperate     D: defect     R: random";
    std::unique_ptr<EditorDialog> d;
    int width = 0;
    int lines = 0;
    switch (family.code) {
        case kPeriodic:
            d = std::make_unique<EditorDialog>(
                family, EditorDialog::Texts{"Definition of a periodical strategy", "Name of the strategy:", legend},
                define, ui, parent);
            width = AddSentence(*d, 0, 0, {Text("I play periodically:"), Box("Text1", 1800)});
            lines = 1;
            break;
        case kGradual:
            d = std::make_unique<EditorDialog>(
                family, EditorDialog::Texts{"Definition of a gradual strategy", "Name of the strategy:", legend},
                define, ui, parent);
            // The calls sit in a braced list, which C++ evaluates from left to right, so the boxes
            // are created in reading order: Text1, Text3, Text5, Text4. As separate function
            // arguments they would have no fixed order, and the dialog's tab order follows the
            // order of placement.
            width =
                std::max({AddSentence(*d, 0, 0, {Text("I play for first:"), Box("Text1", 405)}),
                          AddSentence(*d, 1, 0, {Text("If he have just defect")}),
                          AddSentence(*d, 2, kIndent,
                                      {Text("I defect"), Box("Text3"), Text("times, exponent"), Box("Text5"),
                                       Text("his previous defections")}),
                          AddSentence(*d, 3, kIndent,
                                      {Text("at the end of this punition, I cooperate"), Box("Text4"), Text("times")}),
                          AddSentence(*d, 4, 0, {Text("else I cooperate.")})});
            // Must be one more than the highest line index used above; five lines give a height of
            // 2100 twips.
            lines = 5;
            break;
        case kTitForTat:
            d = std::make_unique<EditorDialog>(
                family,
                EditorDialog::Texts{"Definition of a n TIT FOR p TAT k strategy", "Name of the strategy:", legend},
                define, ui, parent);
            // Here the box numbers do follow the reading order: Text3 is the threshold, Text4 the
            // number of defections and Text5 the cooperations after them.
            width = std::max(
                {AddSentence(*d, 0, 0, {Text("I play first:"), Box("Text1", 405)}),
                 AddSentence(*d, 1, 0,
                             {Text("If he have defect more or "), Box("Text3"), Text("times, I defect "), Box("Text4"),
                              Text("times.")}),
                 AddSentence(*d, 2, kIndent,
                             {Text("at the end of this punition, I cooperate"), Box("Text5"), Text("times.")})});
            lines = 3;
            break;
        default: return nullptr;
    }
    d->FinishLayout(width, lines * kSentenceHeight);
    return d;
}

}  // namespace duello::ui
