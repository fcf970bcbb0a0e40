// The random-origin dialog Randomi ("Parameters"): the seed of the random generator.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;

namespace duello::ui {

/// Shows the random origin; OK hands the typed text to `store` (the caller's core operation, which
/// turns 0 into a clock value and reseeds the generator) and closes once it was stored; Cancel
/// changes nothing.
class OriginDialog : public QDialog {
    Q_OBJECT
public:
    /// Stores the typed text (Windows-1252); false when it was refused (after its message).
    using Store = std::function<bool(const std::string& text)>;

    OriginDialog(int16_t origin, Store store, QWidget* parent = nullptr);

    /// The text in the box (what OK hands on).
    std::string Typed() const;

private:
    Store store_;
    QLineEdit* originBox_ = nullptr;  ///< Text1
};

}  // namespace duello::ui
