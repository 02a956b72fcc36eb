#include "events/core/FirstStart.h"

#include "events/core/FileLists.h"
#include "platform/core/AppError.h"
#include "platform/core/PathText.h"
#include "platform/core/TextFile.h"

#include <string>
#include <vector>

namespace zor::events {

bool listSamplesAtFirstStart(SettingsStore& store, bool storeIsNew, const std::filesystem::path& userDir)
{
    if (!storeIsNew || store.openKey(fileListKey(FileList::Dates), false)
        || store.openKey(fileListKey(FileList::Birthdays), false))
        return false;
    // The samples' copies in the user's folder (platform/core/UserData.h).
    const auto listed = [&userDir](const char* sample) {
        const std::filesystem::path copy = userDir / sample;
        return fileExists(copy) ? std::vector<std::string>{utf8Of(copy)} : std::vector<std::string>{};
    };
    const std::vector<std::string> dates = listed("Dates.txt");
    const std::vector<std::string> birthdays = listed("Birthdays.txt");
    if (dates.empty() && birthdays.empty())
        return false;
    try {
        writeFileList(store, FileList::Dates, 0, dates);
        writeFileList(store, FileList::Birthdays, 0, birthdays);
    } catch (const AppError&) {
        return false;
    }
    return true;
}

} // namespace zor::events
