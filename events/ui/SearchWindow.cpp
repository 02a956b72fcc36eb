#include "events/ui/SearchWindow.h"

#include "events/ui/SearchU.h"
#include "platform/core/AppError.h"
#include "widgets/WindowOnDemand.h"

namespace zor::events::ui {

namespace {

// The folder of the search window still to be made; armed while the program
// may make it.
struct SearchRecipe {
    std::filesystem::path dataDir;
    bool armed = false;
};

SearchRecipe& recipe()
{
    static SearchRecipe r;
    return r;
}

} // namespace

void makeSearchWindowOnDemand(std::filesystem::path dataDir)
{
    recipe() = {std::move(dataDir), true};
}

void forgetSearchWindow()
{
    recipe() = {};
}

void showSearchWindow()
{
    if (!fmSearch) {
        const SearchRecipe& r = recipe();
        if (!r.armed)
            throw AppError("Окно поиска ещё не создано");
        windowOnDemand(fmSearch, r.dataDir, nullptr);
    }
    fmSearch->exec();
}

} // namespace zor::events::ui
