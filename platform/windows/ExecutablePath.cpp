#include "platform/core/Process.h"

#include <windows.h>

#include <string>

namespace zor {

std::filesystem::path executablePath()
{
    // The loader knows the image's full path; the call cuts it short without
    // saying so but by filling the whole buffer, which then grows.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0)
            return {};
        if (length < size) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        if (size >= 32768) // the longest path the system has
            return {};
        buffer.resize(static_cast<std::size_t>(size) * 2);
    }
}

} // namespace zor
