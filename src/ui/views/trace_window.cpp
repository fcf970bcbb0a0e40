/*
 * Shows a finished text, with columns separated by tabs, in a read-only window sized to fit it.
 * The constructor derives one tab width from the longest field, gives it to the view as a pixel
 * distance, and uses the same number to work out how wide the longest line becomes. Both steps
 * count characters, so they rely on a fixed-pitch font. Open wraps construction for callers who
 * want a modal window that cleans up after itself.
 */
#include "ui/views/trace_window.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

QFont FixedPitchFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(10);
    // QFontInfo describes the font actually matched, which may be a substitute when the named
    // family is absent; column alignment depends on this check.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
    }
    return font;
}

}  // namespace

// The last field of a line is skipped because no tab follows it. A widest field of 7 gives 9
// columns, so at least two blanks separate columns; text without tabs gives 4.
int TraceWindow::TabColumns(const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i + 1 < fields.size(); ++i)
            widest = std::max<int>(widest, static_cast<int>(fields[i].size()));
    }
    return std::max(4, widest + 2);
}

int TraceWindow::ExpandedWidth(const QString& text, int tabColumns) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        int column = 0;
        // A tab moves to the next multiple of tabColumns, even from an exact stop: with 9 columns,
        // 5 goes to 9 and 9 goes to 18.
        for (QChar c : line) column = c == QLatin1Char('\t') ? (column / tabColumns + 1) * tabColumns : column + 1;
        widest = std::max(widest, column);
    }
    return widest;
}

TraceWindow::TraceWindow(const QString& objectName, const QString& title, const std::string& text, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setSizeGripEnabled(true);

    const QString shown = ToQtLines(text);
    view_ = new QPlainTextEdit(this);
    view_->setObjectName(QStringLiteral("trace_text"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(FixedPitchFont());
    const int tabColumns = TabColumns(shown);
    // Measured from the view's font, so setFont must come first.
    const QFontMetricsF metrics(view_->font());
    const double charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    view_->setTabStopDistance(tabColumns * charWidth);
    view_->setPlainText(shown);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFont(TimesBold(9.75));
    ok->setIcon(QIcon());
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(buttons);

    // Large enough for the whole text, within the screen.
    const int lines = static_cast<int>(shown.count(QLatin1Char('\n'))) + 1;
    const int margins = 2 * (view_->frameWidth() + static_cast<int>(view_->document()->documentMargin())) + 8;
    int width = static_cast<int>(ExpandedWidth(shown, tabColumns) * charWidth) + margins +
                view_->verticalScrollBar()->sizeHint().width();
    int height =
        static_cast<int>(lines * metrics.lineSpacing()) + margins + view_->horizontalScrollBar()->sizeHint().height();
    QSize available(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) available = screen->availableGeometry().size() * 0.85;
    width = std::clamp(width, 320, available.width());
    // The button row and layout margins are added after this clamp, hence the limit lowered by 60.
    height = std::clamp(height, 120, available.height() - 60);
    view_->setMinimumSize(std::min(width, 320), std::min(height, 120));
    resize(width + layout->contentsMargins().left() + layout->contentsMargins().right(),
           height + buttons->sizeHint().height() + layout->spacing() + layout->contentsMargins().top() +
               layout->contentsMargins().bottom());
}

TraceWindow* TraceWindow::Open(const QString& objectName, const QString& title, const std::string& text,
                               QWidget* parent) {
    auto* window = new TraceWindow(objectName, title, text, parent);
    // Closing deletes the window, so the returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Modality must be set before show to take effect; show returns at once, without waiting for
    // the user.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

}  // namespace duello::ui
