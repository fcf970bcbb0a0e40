// The meeting-length dialog Saisie_l: one box and OK, no caption.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;

namespace duello::ui {

/// Shows the meeting length; OK hands the typed text to `store` (the caller's core operation) and
/// closes once it was stored: a refused length keeps the dialog open.
class LengthDialog : public QDialog {
    Q_OBJECT
public:
    /// Stores the typed text (Windows-1252); false when it was refused (after its message).
    using Store = std::function<bool(const std::string& text)>;

    LengthDialog(int16_t length, Store store, QWidget* parent = nullptr);

    /// The text in the box (what OK hands on).
    std::string Typed() const;

private:
    Store store_;
    QLineEdit* lengthBox_ = nullptr;  ///< Text1
};

}  // namespace duello::ui
