#pragma once
// The file, font and colour dialogs, behind one hook so that tests answer them.

#include "platform/core/Installable.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace zor {

struct FileDialogOptions {
    QString title;
    QString filter;            // Qt filter text, "Текстовые файлы (*.txt);;Все файлы (*)"
    QString defaultSuffix;     // without the dot
    QString directory;
    // A check box below the dialog's fields, shown when the text is not empty;
    // *checkBoxState is its state as the dialog opens and, once the dialog is
    // accepted, as the user left it.
    QString checkBoxText;
    bool* checkBoxState = nullptr;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogOptions& options) = 0;
    // The chosen font and colour; nothing when the font was cancelled.
    struct FontChoice { QFont font; QColor color; };
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const QFont& initial, const QColor& color) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
};

// The dialogs every window uses: Qt's unless a test installed others in their slot.
template <>
Slot<Dialogs>& slotOf<Dialogs>();
inline Dialogs& dialogs()
{
    return slotOf<Dialogs>().get();
}

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogOptions& options) override;
    // Qt's font dialog, then at once the colour dialog titled fontColorTitle().
    std::optional<FontChoice> chooseFont(QWidget* parent, const QFont& initial, const QColor& color) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;

    static QString fontColorTitle();
};

} // namespace zor
