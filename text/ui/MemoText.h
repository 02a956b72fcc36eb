#pragma once
// What the text windows share: the look a text box gets from the settings,
// and the text box's text with its line breaks as the files hold them (CR LF).

#include <QColor>
#include <QFont>
#include <QString>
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

// Puts UTF-8 text with CR LF line breaks into the box; a U+FEFF it begins
// with is text like any other.
void setMemoUtf8(QPlainTextEdit& memo, const std::string& utf8);

// The box's text exactly as shown, every line break as CR LF.
QString memoText(const QPlainTextEdit& memo);

} // namespace zor::text
