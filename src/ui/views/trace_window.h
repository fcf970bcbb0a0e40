// A read-only text window for the score matrix and the ranking: the texts are kept as they are,
// in a fixed-pitch font with tab stops wide enough for the columns to line up.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace duello::ui {

class TraceWindow : public QDialog {
    Q_OBJECT
public:
    /// text is Windows-1252 with CR (or CR LF) between lines.
    TraceWindow(const QString& objectName, const QString& title, const std::string& text, QWidget* parent = nullptr);

    QPlainTextEdit* view() const { return view_; }

    /// Width of a tab stop in characters: two more than the widest field followed by a tab.
    static int TabColumns(const QString& text);
    /// Width in characters of the widest line once its tabs are expanded to tabColumns.
    static int ExpandedWidth(const QString& text, int tabColumns);

    /// Opens a trace window, modal, deleted when closed.
    static TraceWindow* Open(const QString& objectName, const QString& title, const std::string& text, QWidget* parent);

private:
    QPlainTextEdit* view_ = nullptr;
};

}  // namespace duello::ui
