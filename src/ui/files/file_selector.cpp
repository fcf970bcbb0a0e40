/*
 * Keeps one current folder and shows it three ways: as a volume, as a tree of folders and as a
 * list of matching files. A user's choice in the drive box or the tree passes through SetFolder,
 * which settles folder_ and then refills the lists from it, so folder_ is the one state that the
 * rest is derived from. Choices in the file list change nothing here and go out as signals for the
 * derived dialogs.
 */
#include "ui/files/file_selector.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "ui/twips.h"

namespace duello::ui {

namespace {

// Item data slot of Dir1 that holds a folder's full path, since the visible text is only the last
// part of it.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

FileSelector::FileSelector(const QString& name, const QString& caption, const QString& extension, QWidget* parent)
    : QDialog(parent), extension_(extension) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(TimesBold(9.75));

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    dir1_ = new QTreeWidget(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setHeaderHidden(true);
    dir1_->setRootIsDecorated(false);
    dir1_->setItemsExpandable(false);
    dir1_->setIndentation(12);
    dir1_->setUniformRowHeights(true);
    // Every folder of the chain is open: no expand and collapse marks.
    dir1_->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setUniformItemSizes(true);

    // activated comes only from a user's choice, so the setCurrentIndex call in SetFolder does not
    // lead back here.
    connect(drive1_, &QComboBox::activated, this,
            [this](int index) { SetFolder(drive1_->itemData(index).toString()); });
    // toString makes a copy of the path that outlives the item, which FillDirs deletes while
    // SetFolder runs.
    connect(dir1_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { SetFolder(item->data(0, kPathRole).toString()); });
    // item is null when the list loses its current item, as when FillFiles clears it; no choice is
    // announced then.
    connect(file1_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) emit fileChosen(item->text());
    });
    connect(file1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit fileDoubleClicked(item->text()); });

    // The drives come first because SetFolder searches Drive1 for the volume.
    FillDrives();
    SetFolder(QDir::currentPath());
}

QStringList FileSelector::DriveRoots() {
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // The test for duplicates also keeps the "/" put in above from being listed twice.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() && !roots.contains(root)) roots << root;
    }
    // Sorting starts at the second entry, so "/" keeps index 0, where SetFolder starts its search
    // for the volume.
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

void FileSelector::FillDrives() {
    drive1_->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& root : DriveRoots()) drive1_->addItem(icon, root, root);
}

void FileSelector::SetFolder(const QString& folder) {
    QFileInfo info(folder);
    // An empty or missing path, or one that names a file, falls back to the root, so folder_ is an
    // absolute path to a folder.
    folder_ = info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QDir::rootPath();
    // The drive is the longest volume root holding the folder.
    int best = 0;
    for (int i = 0; i < drive1_->count(); ++i) {
        const QString root = drive1_->itemData(i).toString();
        // The slash stops a partial name from matching: /media/usb2 does not start with
        // /media/usb/. With the roots /, /media and /media/usb, the folder /media/usb/a matches
        // all three and the longest, index 2, wins.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((folder_ == root || folder_.startsWith(prefix)) && root.size() > drive1_->itemData(best).toString().size())
            best = i;
    }
    drive1_->setCurrentIndex(best);
    FillDirs();
    FillFiles();
}

void FileSelector::FillDirs() {
    dir1_->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The chain of ancestors from the root down to the folder, then its subfolders.
    QStringList chain;
    // For /srv/data this collects /srv/data, /srv and /, each put in front, so the chain reads /,
    // /srv, /srv/data. It holds at least one entry, so current is set before the subfolders are
    // added to it.
    for (QDir d(folder_);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* current = nullptr;
    for (const QString& path : chain) {
        // fileName is empty for the root, so the root shows its path instead.
        const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(dir1_, {name});
        item->setIcon(0, open);
        item->setData(0, kPathRole, path);
        parent = current = item;
    }
    const QStringList children =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& child : children) {
        auto* item = new QTreeWidgetItem(current, {child});
        item->setIcon(0, closed);
        item->setData(0, kPathRole, QDir(folder_).filePath(child));
    }
    // The user cannot expand items in this tree, so the code opens them, after all of them are
    // added.
    dir1_->expandAll();
    dir1_->setCurrentItem(current);
    // The chain from the root shows when it fits; the folder itself always does.
    dir1_->scrollToTop();
    dir1_->scrollToItem(current, QAbstractItemView::EnsureVisible);
}

// Leaves no file selected, so SelectedFile is empty after a change of folder until one is picked.
void FileSelector::FillFiles() {
    file1_->clear();
    // Name filters are matched in any letter case unless QDir::CaseSensitive is given.
    const QStringList files = QDir(folder_).entryList({QStringLiteral("*") + extension_}, QDir::Files,
                                                      QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    file1_->addItems(files);
}

// A list can have a current item that is not selected, so both are checked.
QString FileSelector::SelectedFile() const {
    const QListWidgetItem* item = file1_->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

std::string FileSelector::NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string FileSelector::FolderPath() const { return NativePath(folder_); }

// Dir1 starts 435 twips below the top of Drive1, which is 345 high, leaving a gap of 90. With top
// 120 and dirHeight 3105 it ends at 120 + 435 + 3105 = 3660, level with a File1 that starts at 120
// and is 3540 high.
void FileSelector::PlaceLists(int left, int top, int dirWidth, int dirHeight, int fileLeft, int fileTop, int fileWidth,
                              int fileHeight) {
    Place(drive1_, left, top, dirWidth, 345);
    Place(dir1_, left, top + 435, dirWidth, dirHeight);
    Place(file1_, fileLeft, fileTop, fileWidth, fileHeight);
}

}  // namespace duello::ui
