/*
 * Passes the running program's folder, in the file system's encoding, to the std::string functions
 * of duello and decodes the path they return for Qt.
 */
#include "ui/data_folder.h"

#include <QCoreApplication>
#include <QFile>

#include "files/data_folder.h"

namespace duello::ui {

namespace {

std::string ProgramFolder() { return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(); }

}  // namespace

bool DataInstalledApart() { return duello::DataInstalledApart(ProgramFolder()); }

QString DataFolder() { return QFile::decodeName(duello::DataFolder(ProgramFolder()).c_str()); }

}  // namespace duello::ui
