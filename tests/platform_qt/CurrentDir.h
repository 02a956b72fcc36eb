#pragma once
// Makes a folder the process's current directory for the life of the guard,
// for tests of relative paths.

#include <QDir>
#include <QString>

namespace zor::testing {

class CurrentDir {
public:
    explicit CurrentDir(const QString& dir) : previous_(QDir::currentPath()) { ok_ = QDir::setCurrent(dir); }
    ~CurrentDir() { QDir::setCurrent(previous_); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;
    bool ok() const { return ok_; }

private:
    QString previous_;
    bool ok_ = false;
};

} // namespace zor::testing
