#include "platform/core/UserData.h"

#include "platform/core/Process.h"
#include "platform/windows/DataFolder.h"
#include "platform/windows/FileHandles.h"

#include <shlobj.h>

#include <cstdlib>
#include <string>

namespace zor {

namespace fs = std::filesystem;

fs::path roamingAppData()
{
    // The variable first, so that a test or a portable setup can point it
    // elsewhere; the shell's known folder when it is not set.
    if (const wchar_t* env = ::_wgetenv(L"APPDATA"); env && *env && fs::path(env).is_absolute())
        return env;
    PWSTR known = nullptr;
    fs::path folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK)
        folder = known;
    ::CoTaskMemFree(known);
    return folder;
}

fs::path chooseDataFolder(const fs::path& programDir, const fs::path& appData)
{
    if (!programDir.empty() && canWriteFolder(programDir))
        return programDir;
    return appData / L"Zoryanka";
}

fs::path perUserDataDir()
{
    // Chosen once: the folder must not change under a running program when
    // the program's folder stops or starts taking files.
    static const fs::path chosen = chooseDataFolder(executablePath().parent_path(), roamingAppData());
    return chosen;
}

bool canWriteFolder(const fs::path& dir)
{
    // Access lists, a read-only volume or a share only tell for sure when a
    // file is made: a new hidden file, gone again as its handle closes.
    const DWORD attributes = dir.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const fs::path probe =
        dir
        / (L".zoryanka-probe-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64()));
    const WinHandle h(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr));
    return h.ok() || ::GetLastError() == ERROR_FILE_EXISTS;
}

} // namespace zor
