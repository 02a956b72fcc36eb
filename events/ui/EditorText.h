#pragma once
// What both editors share: the date picker's date and display forms, the
// description's bytes, and the messages of a line that does not read.

#include "events/core/EditorLines.h"

#include <QDate>
#include <QString>
#include <optional>
#include <string>

class QDateEdit;
class QPlainTextEdit;
class QWidget;

namespace zor {

QDate toQDate(const events::EditorDate& d);
events::EditorDate fromQDate(const QDate& d);

// "dd.MM.yyyy" with the year, "dd.MM" without; the date keeps its year.
void setDateForm(QDateEdit& picker, bool withYear);

// The description's Windows-1251 bytes; nothing, after a message naming the
// characters, when some have no byte there.
std::optional<std::string> descriptionBytes(QWidget* parent, const QPlainTextEdit& text);

// Throws AppError for a line that could not be read whole.
void reportReadError(events::EditorReadError error, const std::string& dateBytes);

// The message box with the application's title.
void showMessage(QWidget* parent, const QString& text);

} // namespace zor
