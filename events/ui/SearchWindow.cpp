#include "events/ui/SearchWindow.h"

#include "events/ui/SearchU.h"
#include "platform/core/AppError.h"

namespace zor::events::ui {

void showSearchWindow()
{
    if (!fmSearch)
        throw AppError("Окно поиска ещё не создано");
    fmSearch->exec();
}

} // namespace zor::events::ui
