#include "ui/qt_ui.h"

#include <QMessageBox>

#include "ui/qt_text.h"

namespace duello::ui {

void QtUi::Message(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(title), ToQtLines(text), QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("message_box"));
    box.exec();
}

namespace {

// The lines of text as rich text that keeps them as they are: given plain text, the box wraps again
// every line wider than half the screen.
QString LinesAsTheyAre(const QString& text) {
    return QStringLiteral("<div style=\"white-space: pre\">") +
           text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</div>");
}

}  // namespace

bool QtUi::Ask(const std::string& text, const std::string& title) {
    // A question with line breaks of its own shows a file's comment before the file is read: its
    // lines as the file has them.
    const QString plain = ToQtLines(text);
    const bool ownLines = plain.contains(QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Question, ToQt(title), ownLines ? LinesAsTheyAre(plain) : plain,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    if (ownLines) box.setTextFormat(Qt::RichText);
    box.setObjectName(QStringLiteral("question_box"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace duello::ui
