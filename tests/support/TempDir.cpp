#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zor::test {

namespace {

// The C library's environment: POSIX names it one way, Windows' another.
void putVariable(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

void dropVariable(const std::string& name)
{
#ifdef _WIN32
    ::_putenv_s(name.c_str(), ""); // an empty value removes it there
#else
    ::unsetenv(name.c_str());
#endif
}

} // namespace

TempDir::TempDir(const std::string& prefix)
{
    // A new folder of a random name; creating it is the test that no other
    // run has it.
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << prefix << '-' << std::hex << random();
        std::error_code ec;
        if (std::filesystem::create_directory(base / name.str(), ec)) {
            path_ = base / name.str();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EnvGuard::EnvGuard(std::string name) : name_(std::move(name))
{
    if (const char* v = std::getenv(name_.c_str()))
        old_ = v;
}

EnvGuard::~EnvGuard()
{
    if (old_)
        putVariable(name_, *old_);
    else
        dropVariable(name_);
}

void EnvGuard::set(const std::string& value)
{
    putVariable(name_, value);
}

void EnvGuard::unset()
{
    dropVariable(name_);
}

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> listDir(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zor::test
