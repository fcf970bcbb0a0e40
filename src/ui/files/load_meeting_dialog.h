// Saisie_load_meet, "Meeting file selection": "OK" (or a double click) hands the chosen meeting
// file to the opener, and the dialog closes when the meeting is to be read.
#pragma once

#include <functional>

#include "ui/files/file_selector.h"

namespace duello::ui {

class LoadMeetingDialog : public FileSelector {
    Q_OBJECT
public:
    /// Called with folder joined to the selected file (the folder alone when none is selected);
    /// returns true when the meeting is read, which closes the dialog.
    using Opener = std::function<bool(const std::string& path)>;

    explicit LoadMeetingDialog(Opener open, QWidget* parent = nullptr);

private:
    void Open();

    Opener open_;
};

}  // namespace duello::ui
