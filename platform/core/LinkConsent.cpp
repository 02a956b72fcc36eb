// The consent to write what a link names, and the save that asks for it.
#include "platform/core/PathText.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zor {

LinkedPathError::LinkedPathError(std::filesystem::path link, std::filesystem::path target)
    : AppError("Файл не записан: путь «" + utf8Of(link) + "» указывает на «" + utf8Of(target) + "»"),
      link_(std::move(link)), target_(std::move(target))
{
}

namespace {

thread_local const LinkWriteConsent* currentConsent = nullptr;

} // namespace

LinkWriteConsent::LinkWriteConsent(std::filesystem::path link, std::filesystem::path target)
    : link_(std::move(link)), target_(std::move(target)), previous_(currentConsent)
{
    currentConsent = this;
}

LinkWriteConsent::~LinkWriteConsent()
{
    currentConsent = previous_;
}

bool LinkWriteConsent::given(const std::filesystem::path& link, const std::filesystem::path& target)
{
    return currentConsent && currentConsent->link_ == link && currentConsent->target_ == target;
}

std::optional<std::pair<std::filesystem::path, std::filesystem::path>> LinkWriteConsent::inForce()
{
    if (!currentConsent)
        return std::nullopt;
    return std::pair(currentConsent->link_, currentConsent->target_);
}

void writeAskingAboutLinks(const std::function<void()>& write, const LinkQuestion& ask)
{
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> asked;
    for (;;) {
        try {
            std::optional<LinkWriteConsent> consent;
            if (!asked.empty())
                consent.emplace(asked.back().first, asked.back().second);
            write();
            return;
        } catch (const LinkedPathError& refused) {
            // A link the consent did not cover: it names another file now,
            // or the write met a further link; each is asked once. One asked
            // before is a loop of links that names no file.
            std::pair<std::filesystem::path, std::filesystem::path> named(refused.link(), refused.target());
            if (!ask || std::find(asked.begin(), asked.end(), named) != asked.end() || !ask(named.first, named.second))
                throw;
            asked.push_back(std::move(named));
        }
    }
}

} // namespace zor
