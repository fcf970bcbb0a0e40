#include "ui/views/run_details_window.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/twips.h"

namespace duello::ui {

namespace {

QFont FixedPitch() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(10);
    return font;
}

QPlainTextEdit* ReadOnlyText(QWidget* parent, const QString& name, const QString& text, bool wrap) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setFont(FixedPitch());
    view->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    view->setPlainText(text);
    return view;
}

}  // namespace

RunDetailsWindow::RunDetailsWindow(const RunDetails& d, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("run_details"));
    setWindowTitle(QStringLiteral("DUELLO: run details"));
    setSizeGripEnabled(true);

    const QString shown = QString::fromUtf8(d.text.c_str()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    details_ = ReadOnlyText(this, QStringLiteral("details_text"), shown, false);
    details_->setTabStopDistance(QFontMetricsF(details_->font()).horizontalAdvance(QLatin1Char('0')) * 8);

    auto* heading = new QLabel(d.arguments.empty() ? QStringLiteral("No command line repeats this run:")
                                                   : QStringLiteral("duello-cli command line that repeats this run:"),
                               this);
    heading->setObjectName(QStringLiteral("command_heading"));
    heading->setFont(TimesBold(9.75));
    command_ = ReadOnlyText(this, QStringLiteral("command_line"),
                            QString::fromUtf8(d.arguments.empty() ? d.whyNot.c_str() : d.commandLine.c_str()), true);
    const QFontMetricsF metrics(command_->font());
    command_->setFixedHeight(static_cast<int>(metrics.lineSpacing() * 4 + 2 * command_->frameWidth() + 10));

    copy_ = new QPushButton(QStringLiteral("Copy"), this);
    copy_->setObjectName(QStringLiteral("Copy"));
    copy_->setFont(TimesBold(9.75));
    copy_->setEnabled(!d.arguments.empty());
    const QString line = QString::fromUtf8(d.commandLine.c_str());
    connect(copy_, &QPushButton::clicked, this, [line] { QGuiApplication::clipboard()->setText(line); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFont(TimesBold(9.75));
    ok->setIcon(QIcon());
    ok->setDefault(true);
    buttons->addButton(copy_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details_, 1);
    layout->addWidget(heading);
    layout->addWidget(command_);
    layout->addWidget(buttons);

    // Wide enough for the longest detail line, tall enough for all of them.
    int widest = 0;
    for (const QString& l : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, static_cast<int>(QFontMetricsF(details_->font()).horizontalAdvance(l) + 64));
    const int lines = static_cast<int>(shown.count(QLatin1Char('\n'))) + 2;
    resize(std::clamp(widest + 40, 560, 1100),
           static_cast<int>(lines * metrics.lineSpacing()) + command_->height() + 120);
}

}  // namespace duello::ui
