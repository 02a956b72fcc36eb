#pragma once
// The program's modal boxes: the error box, the message box and the
// confirmation box. Every box goes through the installed Boxes object; the
// real one shows Qt message boxes (nested event loops, so the timer keeps
// ticking), tests install RecordingBoxes.

#include "platform/core/Installable.h"

#include <QString>

class QWidget;

namespace zor {

enum class Answer { Yes, No, Cancel };

// The ways out of a save that failed.
enum class SaveFailedChoice {
    Retry,         // try the same save again
    SaveElsewhere, // write the content to a file the user picks
    Discard,       // close without saving
    Cancel,        // back to the window, nothing closed (Escape, the close box)
};

class Boxes {
public:
    virtual ~Boxes() = default;
    // Error icon, one OK, the application's title; text as errorBoxText() made it.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // No icon, one "OK", the given title.
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;
    // Title "Confirm", question icon, Yes (default, Enter) and No (Escape);
    // the close box answers Cancel. The buttons are Qt's standard ones, so
    // with Qt's Russian texts installed they read «&Да» and «&Нет».
    virtual Answer confirm(QWidget* parent, const QString& question) = 0;
    // A save failed: the error icon, the application's title, the text (what
    // failed and what a close without saving loses) and the buttons
    // «Повторить», «Сохранить в другой файл…» (when offerElsewhere) and
    // «Закрыть без сохранения»; Escape and the close box answer Cancel.
    virtual SaveFailedChoice saveFailed(QWidget* parent, const QString& text, bool offerElsewhere) = 0;
};

// The error box's text: the message, followed by "." when its last byte sorts
// after "." (an empty message stays empty).
QString errorBoxText(const QString& message);

// The boxes every window uses: Qt's unless a test installed others in their slot.
template <>
Slot<Boxes>& slotOf<Boxes>();
inline Boxes& boxes()
{
    return slotOf<Boxes>().get();
}

// Shows the error box for a message.
void showError(QWidget* parent, const QString& message);

class QtBoxes final : public Boxes {
public:
    void error(QWidget* parent, const QString& text) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& question) override;
    SaveFailedChoice saveFailed(QWidget* parent, const QString& text, bool offerElsewhere) override;
};

} // namespace zor
