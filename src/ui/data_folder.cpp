#include "ui/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace duello::ui {

namespace {

bool HoldsDefaults(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("default.def")));
}

QString InstalledFolder() {
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(DUELLO_RELATIVE_DATADIR)));
}

}  // namespace

bool DataInstalledApart() {
    return !HoldsDefaults(QCoreApplication::applicationDirPath()) && HoldsDefaults(InstalledFolder());
}

QString DataFolder() { return DataInstalledApart() ? InstalledFolder() : QCoreApplication::applicationDirPath(); }

}  // namespace duello::ui
