#include "platform/core/Process.h"

#include <windows.h>

#include <string>
#include <system_error>

namespace zor {

bool isProgramFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    // The system starts a file as a program by what it is, not by a mode bit:
    // an executable image (GetBinaryTypeW knows DOS, 16-, 32- and 64-bit
    // ones) or a command script for the command interpreter.
    DWORD kind = 0;
    if (::GetBinaryTypeW(path.c_str(), &kind))
        return true;
    std::wstring ending = path.extension().wstring();
    for (wchar_t& c : ending)
        c = static_cast<wchar_t>(::towlower(c));
    return ending == L".bat" || ending == L".cmd";
}

} // namespace zor
