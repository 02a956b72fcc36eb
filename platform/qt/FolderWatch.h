#pragma once
// Tells when a file of one folder may have changed: a file created, replaced
// (a save that renames over the old one), removed, or one of the named files
// written in place. Many changes at once may come as one or as several.

#include <QObject>
#include <QStringList>

#include <filesystem>

class QFileSystemWatcher;

namespace zor {

class FolderWatch final : public QObject {
    Q_OBJECT
public:
    // The folder, and the names in it whose writes in place count too.
    FolderWatch(const std::filesystem::path& folder, QStringList fileNames, QObject* parent = nullptr);

    // False when the folder could not be watched (it does not exist).
    bool watching() const;

Q_SIGNALS:
    void changed();

private:
    // The named files that exist now; a file replaced is another one to watch.
    void watchFiles();

    QFileSystemWatcher* watcher_;
    QString folder_;
    QStringList fileNames_;
};

} // namespace zor
