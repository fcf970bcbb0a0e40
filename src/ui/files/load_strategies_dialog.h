// Saisie_load_strat, "Definition file selection": reads a definition file into the strategy
// table, replacing it ("Replace", the default, or a double click) or adding to it ("Add").
#pragma once

#include <functional>

#include "ui/files/file_selector.h"

class QPushButton;

namespace duello::ui {

class LoadStrategiesDialog : public FileSelector {
    Q_OBJECT
public:
    /// Called with the folder and the selected file name (empty when none), before the dialog closes.
    using Reader = std::function<void(const std::string& folder, const std::string& fileName)>;

    LoadStrategiesDialog(Reader replace, Reader add, QWidget* parent = nullptr);

private:
    void Read(const Reader& reader);

    Reader replace_, add_;
};

}  // namespace duello::ui
