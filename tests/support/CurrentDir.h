#pragma once
// Puts the process's current directory back when the guard goes, for tests
// of relative paths and of code that moves the current directory.

#include <filesystem>
#include <system_error>

namespace zor::test {

class CurrentDir {
public:
    // Only remembers the current directory.
    CurrentDir() : previous_(std::filesystem::current_path()) {}
    // Remembers it and makes the folder the current directory; ok() tells whether it could.
    explicit CurrentDir(const std::filesystem::path& dir) : CurrentDir()
    {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
        ok_ = !ec;
    }
    ~CurrentDir()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& previous() const { return previous_; }

private:
    std::filesystem::path previous_;
    bool ok_ = false;
};

} // namespace zor::test
