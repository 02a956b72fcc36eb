#pragma once
// Test helpers: a temporary folder removed afterwards, environment variables
// restored afterwards, and whole-file access.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {

// A new empty folder below the system's temporary folder, named after the
// prefix; removed with all it holds when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "zor-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

// Sets or clears a variable for the life of the guard.
class EnvGuard {
public:
    explicit EnvGuard(std::string name);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const std::string& value);
    void unset();

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The user's data folder ($XDG_DATA_HOME), where in-place saves keep their
// recovery copies, in a temporary folder of its own while it lives: tests
// running at the same time never see each other's copies.
class PrivateDataHome {
public:
    PrivateDataHome() { xdg_.set(home_.path().string()); }
    const std::filesystem::path& path() const { return home_.path(); }

private:
    TempDir home_{"zor-data-home"};
    EnvGuard xdg_{"XDG_DATA_HOME"};
};

std::string readAll(const std::filesystem::path& p);
void writeAll(const std::filesystem::path& p, const std::string& bytes);

// The names in a folder, sorted.
std::vector<std::string> listDir(const std::filesystem::path& dir);

} // namespace zor::test
