#include "platform/qt/LinkQuestion.h"

#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Text.h"

namespace zor {

QString linkQuestionText(const std::filesystem::path& link, const std::filesystem::path& target)
{
    return QStringLiteral("Путь «%1» указывает на «%2». Записать в этот файл?").arg(fromPath(link), fromPath(target));
}

bool agreesToWriteLinkTarget(QWidget* parent, const std::filesystem::path& link, const std::filesystem::path& target)
{
    return boxes().confirm(parent, linkQuestionText(link, target)) == Answer::Yes;
}

void writeAskingAboutLinks(QWidget* parent, const std::function<void()>& write)
{
    writeAskingAboutLinks(write, [parent](const std::filesystem::path& link, const std::filesystem::path& target) {
        return agreesToWriteLinkTarget(parent, link, target);
    });
}

} // namespace zor
