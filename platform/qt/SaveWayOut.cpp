#include "platform/qt/SaveWayOut.h"

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/LinkQuestion.h"
#include "platform/qt/Text.h"

namespace zor {

namespace {

// A save cut short midway loses nothing by a close: its new content is
// written in at the next start.
QString failedText(const QString& error, bool unfinished, const QString& lost)
{
    QString text = errorBoxText(error);
    if (unfinished)
        text += QStringLiteral("\n\nЕсли закрыть без сохранения, новое содержимое всё равно будет записано при "
                               "следующем запуске программы.");
    else if (!lost.isEmpty())
        text += QStringLiteral("\n\nЕсли закрыть без сохранения: ") + lost;
    return text;
}

// The other file the user picked and wrote; false when the dialog was
// cancelled or that write failed too (its error is shown).
bool savedElsewhere(QWidget* parent, const SaveAttempt& attempt)
{
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить в другой файл");
    options.filter = QStringLiteral("Все файлы (*)");
    const std::optional<QString> chosen = dialogs().saveFile(parent, options);
    if (!chosen || chosen->isEmpty())
        return false;
    try {
        const std::filesystem::path path = toPath(*chosen);
        writeAskingAboutLinks(parent, [&] { attempt.saveTo(path); });
        return true;
    } catch (const AppError& e) {
        showError(parent, fromUtf8(e.what()));
        return false;
    }
}

} // namespace

SaveOutcome saveWithWayOut(QWidget* parent, const SaveAttempt& attempt)
{
    for (;;) {
        QString error;
        bool unfinished = false;
        try {
            writeAskingAboutLinks(parent, attempt.save);
            return SaveOutcome::Saved;
        } catch (const UnfinishedSaveError& e) {
            error = fromUtf8(e.what());
            unfinished = true;
        } catch (const AppError& e) {
            error = fromUtf8(e.what());
        }
        switch (boxes().saveFailed(parent, failedText(error, unfinished, attempt.lost),
                                   static_cast<bool>(attempt.saveTo))) {
        case SaveFailedChoice::Retry:
            continue;
        case SaveFailedChoice::SaveElsewhere:
            if (attempt.saveTo && savedElsewhere(parent, attempt))
                return SaveOutcome::SavedElsewhere;
            continue;
        case SaveFailedChoice::Discard:
            return SaveOutcome::Discarded;
        case SaveFailedChoice::Cancel:
            return SaveOutcome::Cancelled;
        }
    }
}

} // namespace zor
