// The Ui port shown as message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "port/ui.h"

namespace duello::ui {

/// OK boxes and Yes/No questions, parented to a window; texts use CR as line break.
class QtUi : public Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void Message(const std::string& text, const std::string& title = kAppTitle) override;
    bool Ask(const std::string& text, const std::string& title) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

}  // namespace duello::ui
