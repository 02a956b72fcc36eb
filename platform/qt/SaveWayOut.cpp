#include "platform/qt/SaveWayOut.h"

#include "platform/core/AppError.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/LinkQuestion.h"
#include "platform/qt/Text.h"

namespace zor {

namespace {

QString failedText(const QString& error, const QString& lost)
{
    QString text = errorBoxText(error);
    if (!lost.isEmpty())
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
        const std::filesystem::path path(toUtf8(*chosen));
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
        try {
            writeAskingAboutLinks(parent, attempt.save);
            return SaveOutcome::Saved;
        } catch (const AppError& e) {
            error = fromUtf8(e.what());
        }
        switch (boxes().saveFailed(parent, failedText(error, attempt.lost), static_cast<bool>(attempt.saveTo))) {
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
