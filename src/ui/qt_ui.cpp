#include "ui/qt_ui.h"

#include <QMessageBox>

#include "ui/qt_text.h"

namespace duello::ui {

void QtUi::Message(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(title), ToQtLines(text), QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("message_box"));
    box.exec();
}

bool QtUi::Ask(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, ToQt(title), ToQtLines(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setObjectName(QStringLiteral("question_box"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace duello::ui
