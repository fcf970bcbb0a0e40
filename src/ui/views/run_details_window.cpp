/*
 * Shows the text of a run and the command line that repeats it in two boxes of one dialog, and
 * fits the dialog to that text. The constructor does the whole job, and the header's accessors
 * hand out the parts it keeps.
 */
#include "ui/views/run_details_window.h"

#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/twips.h"
#include "ui/views/command_line.h"

namespace duello::ui {

RunDetailsWindow::RunDetailsWindow(const RunDetails& d, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("run_details"));
    setWindowTitle(QStringLiteral("DUELLO: run details"));
    setSizeGripEnabled(true);

    // Line ends are made bare \n first, because the size worked out below comes from splitting and
    // counting on \n.
    const QString shown = QString::fromUtf8(d.text.c_str()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    details_ = ReadOnlyText(this, QStringLiteral("details_text"), shown, false);
    details_->setTabStopDistance(QFontMetricsF(details_->font()).horizontalAdvance(QLatin1Char('0')) * 8);

    const CommandLineControls command = MakeCommandLine(this);
    ShowCommandLine(command, d, QStringLiteral("run"));
    command_ = command.text;
    copy_ = command.copy;

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFont(TimesBold(9.75));
    ok->setIcon(QIcon());
    ok->setDefault(true);
    // With ActionRole the copy button sits in the same row as OK but does not emit accepted, so
    // copying leaves the dialog open.
    buttons->addButton(copy_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details_, 1);
    layout->addWidget(command.heading);
    layout->addWidget(command_);
    layout->addWidget(buttons);

    // Wide enough for the longest detail line, tall enough for all of them.
    const QFontMetricsF metrics(command_->font());
    int widest = 0;
    for (const QString& l : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, static_cast<int>(QFontMetricsF(details_->font()).horizontalAdvance(l) + 64));
    const int lines = static_cast<int>(shown.count(QLatin1Char('\n'))) + 2;
    // A widest line of 300 pixels gives 300 + 64 + 40 = 404, raised to 560; one of 1200 is cut to
    // 1100.
    resize(std::clamp(widest + 40, 560, 1100),
           static_cast<int>(lines * metrics.lineSpacing()) + command_->height() + 120);
}

}  // namespace duello::ui
