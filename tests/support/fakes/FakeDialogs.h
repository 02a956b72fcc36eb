#pragma once
// Dialogs for tests: each call takes the front of its answer queue (an empty
// queue is a cancelled dialog) and records what it was given.

#include "platform/qt/Dialogs.h"

#include <deque>
#include <utility>
#include <vector>

namespace zor::fakes {

class FakeDialogs final : public zor::Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const QFont& initial, const QColor& color) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;

    std::deque<std::optional<QString>> openAnswers, saveAnswers;
    // How the user leaves a save dialog's check box, one per accepted dialog
    // that shows one; when none is queued it stays as it opened.
    std::deque<bool> saveCheckBoxAnswers;
    // Each save dialog's check box as it opened: its text and state.
    std::vector<std::pair<QString, bool>> saveCheckBoxShown;
    std::deque<std::optional<Dialogs::FontChoice>> fontAnswers;
    std::deque<std::optional<QColor>> colorAnswers;

    std::vector<FileDialogOptions> openCalls, saveCalls;
    std::vector<QFont> fontInitial;
    std::vector<QColor> fontColorInitial, colorInitial;
};

} // namespace zor::fakes
