// The two save dialogs: Saisie_save_strat ("Save strategies definions", .def) and Saisie_save_meet
// ("Save meeting", .met). A file clicked in File1 gives its name to Text1; "OK" hands the folder,
// the typed name and the comment of Text2 to the saver, and the dialog closes only when it saved.
#pragma once

#include <functional>

#include "port/ui.h"
#include "ui/files/file_selector.h"

class QLineEdit;
class QPlainTextEdit;

namespace duello::ui {

class SaveFileDialog : public FileSelector {
    Q_OBJECT
public:
    /// The typed name and the comment are Windows-1252, the comment with CR LF line breaks.
    /// Returns true when the file was written.
    using Saver =
        std::function<bool(const std::string& folder, const std::string& typedName, const std::string& comment)>;

    enum class Kind { kStrategies, kMeeting };

    /// ui shows the refusal of a name or comment holding a character Windows-1252 does not have
    /// (message boxes over the dialog when null).
    SaveFileDialog(Kind kind, Saver save, QWidget* parent = nullptr, Ui* ui = nullptr);

    QLineEdit* text1() const { return text1_; }
    QPlainTextEdit* text2() const { return text2_; }

private:
    void Save();

    Saver save_;
    Ui* ui_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPlainTextEdit* text2_ = nullptr;
};

}  // namespace duello::ui
