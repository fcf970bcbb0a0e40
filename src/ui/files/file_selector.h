// The drive, directory and file lists shared by the four file dialogs: Drive1 offers the roots of
// the mounted volumes, Dir1 the folder's ancestors and subfolders, File1 the folder's files with
// the dialog's extension in any letter case.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace duello::ui {

class FileSelector : public QDialog {
    Q_OBJECT
public:
    /// extension: ".def" or ".met". The dialog starts in the working directory.
    FileSelector(const QString& name, const QString& caption, const QString& extension, QWidget* parent = nullptr);

    /// Shows the folder in Dir1 and its files in File1; Drive1 follows.
    void SetFolder(const QString& folder);
    QString Folder() const { return folder_; }
    /// The selected file of File1, empty when none.
    QString SelectedFile() const;
    /// The folder and a file name as the core takes them (the file system's bytes).
    std::string FolderPath() const;
    static std::string NativePath(const QString& path);

    QComboBox* drive1() const { return drive1_; }
    QTreeWidget* dir1() const { return dir1_; }
    QListWidget* file1() const { return file1_; }

    /// The roots of the mounted volumes, "/" first.
    static QStringList DriveRoots();

signals:
    void fileChosen(const QString& name);  ///< a file became current in File1 (click or keys)
    void fileDoubleClicked(const QString& name);

protected:
    /// Places the three lists (twips): Drive1 above Dir1 on the left, File1 on the right.
    void PlaceLists(int left, int top, int dirWidth, int dirHeight, int fileLeft, int fileTop, int fileWidth,
                    int fileHeight);

private:
    void FillDrives();
    void FillDirs();
    void FillFiles();

    QString folder_;
    QString extension_;
    QComboBox* drive1_ = nullptr;
    QTreeWidget* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
};

}  // namespace duello::ui
