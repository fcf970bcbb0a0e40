// The grid control: a QTableWidget addressed by rows and columns as the windows use it, with fixed heading rows
// and columns (at most one of each, shown as frozen headers), a current cell and widths in twips.
#pragma once

#include <QStringList>
#include <QTableWidget>

namespace duello::ui {

class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    int Rows() const { return rowCount() + fixedRows_; }
    void SetRows(int rows);
    int Cols() const { return columnCount() + fixedCols_; }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    /// The current cell, in grid coordinates (fixed rows and columns counted).
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    /// Text of the current cell.
    QString Text() const { return Cell(row_, col_); }
    void SetText(const QString& text) { SetCell(row_, col_, text); }

    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    /// The item of a cell outside the fixed rows and columns, once its text is set; null otherwise.
    QTableWidgetItem* CellItem(int row, int col) const;
    void SetColWidth(int col, int twips);
    int ColWidth(int col) const;

    /// Every line of the grid, headings included, as comma-separated values.
    QString ToCsv() const;

private:
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    QString corner_;
};

}  // namespace duello::ui
