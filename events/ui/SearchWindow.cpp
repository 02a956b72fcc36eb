#include "events/ui/SearchWindow.h"

#include "events/ui/SearchU.h"
#include "platform/core/AppError.h"
#include "widgets/WindowOnDemand.h"

#include <QPointer>
#include <QWidget>

namespace zor::events::ui {

namespace {

// The folder and owner of the search window still to be made. The owner is
// watched: once it has gone, there is nothing to make the window for.
struct SearchRecipe {
    std::filesystem::path dataDir;
    QPointer<QWidget> owner;
};

SearchRecipe& recipe()
{
    static SearchRecipe r;
    return r;
}

} // namespace

void makeSearchWindowOnDemand(std::filesystem::path dataDir, QWidget* owner)
{
    recipe() = {std::move(dataDir), owner};
}

void showSearchWindow()
{
    if (!fmSearch) {
        const SearchRecipe& r = recipe();
        if (!r.owner)
            throw AppError("Окно поиска ещё не создано");
        windowOnDemand(fmSearch, r.dataDir, r.owner.data());
    }
    fmSearch->exec();
}

} // namespace zor::events::ui
