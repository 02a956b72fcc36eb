#include "tests/support/fakes/FakeDialogs.h"

namespace zor::fakes {

namespace {

// The front of the queue, or nothing (cancelled) when it is empty.
template <typename T>
std::optional<T> next(std::deque<std::optional<T>>& queue)
{
    if (queue.empty())
        return std::nullopt;
    std::optional<T> a = std::move(queue.front());
    queue.pop_front();
    return a;
}

} // namespace

std::optional<QString> FakeDialogs::openFile(QWidget*, const FileDialogOptions& options)
{
    openCalls.push_back(options);
    return next(openAnswers);
}

std::optional<QString> FakeDialogs::saveFile(QWidget*, const FileDialogOptions& options)
{
    saveCalls.push_back(options);
    if (options.checkBoxState && !options.checkBoxText.isEmpty())
        saveCheckBoxShown.emplace_back(options.checkBoxText, *options.checkBoxState);
    std::optional<QString> answer = next(saveAnswers);
    if (answer && options.checkBoxState && !options.checkBoxText.isEmpty() && !saveCheckBoxAnswers.empty()) {
        *options.checkBoxState = saveCheckBoxAnswers.front();
        saveCheckBoxAnswers.pop_front();
    }
    return answer;
}

std::optional<Dialogs::FontChoice> FakeDialogs::chooseFont(QWidget*, const QFont& initial, const QColor& color)
{
    fontInitial.push_back(initial);
    fontColorInitial.push_back(color);
    return next(fontAnswers);
}

std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor& initial)
{
    colorInitial.push_back(initial);
    return next(colorAnswers);
}

} // namespace zor::fakes
