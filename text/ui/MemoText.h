#pragma once
// What the text windows share: the look a text box gets from the settings,
// and the text box's text as the files hold it (Windows-1251, CR LF).

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QPlainTextEdit;

namespace zor::text {

// The working font with its colour, and the background colour.
struct MemoLook {
    QFont font;
    QColor text;
    QColor background;
};
// Gives the look at the moment it is asked for; nothing leaves the box as it is.
using LookSource = std::function<std::optional<MemoLook>()>;

void applyMemoLook(QPlainTextEdit& memo, const MemoLook& look);

// Puts Windows-1251 text with CR LF line breaks into the box.
void setMemoBytes(QPlainTextEdit& memo, const std::string& bytes);

// The box's text exactly as shown, every line break as CR LF.
QString memoText(const QPlainTextEdit& memo);

// The characters of the text that Windows-1251 has no byte for, each once, in
// the order they first stand.
QStringList charactersOutsideCp1251(const QString& text);

// The message that refuses a text for those characters.
QString refusedCharactersMessage(const QStringList& characters);

} // namespace zor::text
