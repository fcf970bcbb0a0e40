#include "ui/save_whole.h"

#include <QDir>
#include <QSaveFile>

#include "ui/qt_text.h"

namespace duello::ui {

bool SaveWhole(const QString& path, const QString& what, Ui& ui, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit()) return true;
    ui.Message(FromQt(QStringLiteral("The %1 could not be saved in %2: %3")
                          .arg(what, QDir::toNativeSeparators(path), file.errorString())));
    return false;
}

}  // namespace duello::ui
