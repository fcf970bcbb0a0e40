// Trace "run details": what the last run was made of, and the duello-cli command line that repeats
// it, with a button that copies the command line.
#pragma once

#include <QDialog>

#include "files/run_details.h"

class QPlainTextEdit;
class QPushButton;

namespace duello::ui {

class RunDetailsWindow : public QDialog {
    Q_OBJECT
public:
    explicit RunDetailsWindow(const RunDetails& details, QWidget* parent = nullptr);

    QPlainTextEdit* details() const { return details_; }
    QPlainTextEdit* commandLine() const { return command_; }
    QPushButton* copyButton() const { return copy_; }

private:
    QPlainTextEdit* details_ = nullptr;
    QPlainTextEdit* command_ = nullptr;
    QPushButton* copy_ = nullptr;
};

}  // namespace duello::ui
