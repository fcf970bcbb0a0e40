/*
 * Lets callers address a table in grid coordinates, where a heading row or column counts as row 0
 * or column 0. The underlying table holds just the body, so accesses subtract fixedRows_ and
 * fixedCols_ and end at a header item, the corner text or a body item. Rows() and Cols() add the
 * same values back, so the fixed counts and the table sizes must change together, as SetFixedRows
 * and SetFixedCols see to. row_ and col_ hold the current cell in the same coordinates.
 */
#include "ui/grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

#include "ui/twips.h"

namespace duello::ui {

namespace {

// Headings too wide for their column end in "…", as the cells do.
class ElidingHeader : public QHeaderView {
public:
    // A QHeaderView made directly is not clickable by default, unlike the headers a table makes
    // for itself.
    ElidingHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
        setSectionsClickable(true);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        // The label area depends on option.rect, so that must be set first; the text is then cut
        // to the width the style leaves for it.
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
        option.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, label.width());
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }
};

}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    // The headers are replaced before anything else, as the settings below must land on the new
    // ones.
    setHorizontalHeader(new ElidingHeader(Qt::Horizontal, this));
    setVerticalHeader(new ElidingHeader(Qt::Vertical, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the window's next control; the arrow keys move between cells.
    setTabKeyNavigation(false);
    setFont(TimesBold(9.75));
    horizontalHeader()->setFont(TimesBold(9.75));
    verticalHeader()->setFont(TimesBold(9.75));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    // Beyond the last heading the header shows the headings' own colour, not the window's teal.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QPalette headings = header->palette();
        headings.setColor(QPalette::Window, headings.color(QPalette::Button));
        header->setPalette(headings);
    }
    // Counts include the headings, so this gives one heading row, one heading column and one body
    // cell.
    SetRows(2);
    SetCols(2);
}

// With one fixed row, SetRows(5) makes four body rows. A current row past the end moves to the
// last row, but not into the headings: with no body rows left it becomes fixedRows_, which then
// equals Rows().
void Grid::SetRows(int rows) {
    setRowCount(std::max(0, rows - fixedRows_));
    if (row_ >= Rows()) row_ = std::max(fixedRows_, Rows() - 1);
}

void Grid::SetCols(int cols) {
    setColumnCount(std::max(0, cols - fixedCols_));
    if (col_ >= Cols()) col_ = std::max(fixedCols_, Cols() - 1);
}

// The total is read before fixedRows_ changes and then set again, so it stays the same: 5 rows
// with one fixed have 4 body rows, and with none fixed they have 5. Body texts keep their table
// index, so the text of grid row 1 is then found at row 0.
void Grid::SetFixedRows(int n) {
    const int rows = Rows();
    fixedRows_ = std::clamp(n, 0, 1);
    horizontalHeader()->setVisible(fixedRows_ == 1);
    SetRows(rows);
}

void Grid::SetFixedCols(int n) {
    const int cols = Cols();
    fixedCols_ = std::clamp(n, 0, 1);
    verticalHeader()->setVisible(fixedCols_ == 1);
    SetCols(cols);
}

// The table's own current cell follows only when row and column both lie outside the headings.
// Setting a row and then a column passes through the cell at the new row and the old column.
void Grid::SetRow(int row) {
    row_ = row;
    if (row >= fixedRows_ && col_ >= fixedCols_) setCurrentCell(row - fixedRows_, col_ - fixedCols_);
}

void Grid::SetCol(int col) {
    col_ = col;
    if (row_ >= fixedRows_ && col >= fixedCols_) setCurrentCell(row_ - fixedRows_, col - fixedCols_);
}

// A position without an item, or past the end, reads as an empty text.
QString Grid::Cell(int row, int col) const {
    if (row < fixedRows_ && col < fixedCols_) return corner_;
    if (row < fixedRows_) {
        const QTableWidgetItem* h = horizontalHeaderItem(col - fixedCols_);
        return h ? h->text() : QString();
    }
    if (col < fixedCols_) {
        const QTableWidgetItem* h = verticalHeaderItem(row - fixedRows_);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = item(row - fixedRows_, col - fixedCols_);
    return it ? it->text() : QString();
}

void Grid::SetCell(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
    if (row < fixedRows_ && col < fixedCols_) {
        corner_ = text;
        return;
    }
    if (row < fixedRows_) {
        // The table takes ownership of the new item and deletes the one it replaces.
        setHorizontalHeaderItem(col - fixedCols_, new QTableWidgetItem(text));
        return;
    }
    if (col < fixedCols_) {
        setVerticalHeaderItem(row - fixedRows_, new QTableWidgetItem(text));
        return;
    }
    // An existing item is reused, so colours or other properties given to it through CellItem
    // survive a change of text.
    QTableWidgetItem* it = item(row - fixedRows_, col - fixedCols_);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - fixedRows_, col - fixedCols_, it);
    }
    it->setText(text);
}

QTableWidgetItem* Grid::CellItem(int row, int col) const {
    if (row < fixedRows_ || col < fixedCols_) return nullptr;
    return item(row - fixedRows_, col - fixedCols_);
}

// The fixed column is the vertical header, whose width is set on the header widget and not as a
// column width.
void Grid::SetColWidth(int col, int twips) {
    if (col < fixedCols_) verticalHeader()->setFixedWidth(Px(twips));
    else setColumnWidth(col - fixedCols_, Px(twips));
}

int Grid::ColWidth(int col) const {
    if (col < fixedCols_) return Twips(verticalHeader()->width());
    return Twips(columnWidth(col - fixedCols_));
}

QString Grid::ToCsv() const {
    auto quote = [](QString s) {
        // The text 3,5 comes out as "3,5", and quotes inside a text are doubled: a "b" becomes "a
        // ""b""".
        if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))) {
            s.replace(QLatin1String("\""), QLatin1String("\"\""));
            return QLatin1Char('"') + s + QLatin1Char('"');
        }
        return s;
    };
    QString csv;
    for (int r = 0; r < Rows(); ++r) {
        QStringList cells;
        // Spaces at the ends are removed before quoting, so they do not end up inside the quotes.
        for (int c = 0; c < Cols(); ++c) cells << quote(Cell(r, c).trimmed());
        csv += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return csv;
}

}  // namespace duello::ui
