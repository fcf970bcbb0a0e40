// A scripted Ui that also notes which modal dialog was open when each message was shown.
#pragma once

#include <QApplication>
#include <QWidget>

#include "port/ui.h"

namespace duello::test {

class RecordingUi : public ScriptedUi {
public:
    void Message(const std::string& text, const std::string& title = kAppTitle) override {
        QWidget* modal = QApplication::activeModalWidget();
        shownOver.push_back(modal ? modal->objectName().toStdString() : std::string());
        ScriptedUi::Message(text, title);
    }
    /// For each message, the object name of the modal dialog open at the time ("" for none).
    std::vector<std::string> shownOver;
};

}  // namespace duello::test
