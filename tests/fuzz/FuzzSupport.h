#pragma once
// What every fuzz target shares: a private scratch folder for the files the
// parsers read, and a check that stops the run with a message, so that
// libFuzzer keeps the input that broke a property.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zor::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

#define ZOR_CHECK(cond)                                 \
    do {                                                \
        if (!(cond))                                    \
            ::zor::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (false)

// A folder of this process in memory-backed /dev/shm when there is one (the
// targets write a file per input), else in the temporary folder; removed at exit.
inline const std::filesystem::path& scratchDir()
{
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                    : std::filesystem::temp_directory_path();
        std::string templ = (base / "zor-fuzz-XXXXXX").string();
        if (!::mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static const std::string made = templ;
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(made, e);
        });
        return std::filesystem::path(templ);
    }();
    return dir;
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

} // namespace zor::fuzz
