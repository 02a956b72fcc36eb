#include "app/StartUpFolder.h"

#include "events/core/FileLists.h"
#include "platform/core/AppError.h"
#include "platform/core/Process.h"

namespace zor {

void enterFolderOfSecondRead(SettingsStore& store, const std::filesystem::path& dataDir)
{
    bool birthdaysListed = false;
    try {
        birthdaysListed = !events::readFileList(store, events::FileList::Birthdays).empty();
    } catch (const AppError&) {
        // The read meets the same error after the date-event pane, as the first read did.
    }
    if (birthdaysListed)
        setCurrentDirectory(dataDir);
}

} // namespace zor
