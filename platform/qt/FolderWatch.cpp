#include "platform/qt/FolderWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace zor {

FolderWatch::FolderWatch(const std::filesystem::path& folder, QStringList fileNames, QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), folder_(QString::fromStdString(folder.string())),
      fileNames_(std::move(fileNames))
{
    watcher_->addPath(folder_);
    watchFiles();
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchFiles();
        Q_EMIT changed();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        watchFiles();
        Q_EMIT changed();
    });
}

bool FolderWatch::watching() const
{
    return watcher_->directories().contains(folder_);
}

void FolderWatch::watchFiles()
{
    // Watched again by path: a file renamed over the old one is a new file,
    // whose writes the old watch would not see.
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    const QDir dir(folder_);
    for (const QString& name : fileNames_)
        if (const QString path = dir.filePath(name); QFileInfo::exists(path))
            watcher_->addPath(path);
}

} // namespace zor
