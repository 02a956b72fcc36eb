#pragma once
// What both editors share: the date picker's date and display forms, the
// description's bytes, and the messages of a line that does not read.

#include "events/core/EditorLines.h"

#include <QDate>
#include <QString>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QWidget;

namespace zor {

// The fields of a fixed date and its description, in both editors.
struct FixedDateFields {
    QDateEdit& picker;
    QCheckBox& withYear;
    QPlainTextEdit& text;
};

QDate toQDate(const events::EditorDate& d);
events::EditorDate fromQDate(const QDate& d);

// "dd.MM.yyyy" with the year, "dd.MM" without; the date keeps its year.
void setDateForm(QDateEdit& picker, bool withYear);

// The description's Windows-1251 bytes, every character as the box holds it
// (a no-break space stays one), each line break one blank. Nothing, with the
// message naming the characters in *refusal, when some have no byte there,
// or when the description is empty or only blanks. With carryForeign (a
// UTF-8 file) every character is kept, as platform/core/Utf8Form.h says.
std::optional<std::string> descriptionBytes(const QPlainTextEdit& text, QString& refusal, bool carryForeign = false);

// The item the drop-down list shows: -1 while its text is none of its items,
// as when the user typed something else.
int chosenItem(const QComboBox& box);

// Throws AppError for a line that could not be read whole.
void reportReadError(events::EditorReadError error, const std::string& dateBytes);

// A new entry: today's date with its year, and no text.
void clearFixedDate(const FixedDateFields& fields);

void fillFixedDate(const FixedDateFields& fields, bool withYear, const std::string& text,
                   const std::optional<events::EditorDate>& date);

// The fields from a line read for an editor (a line too short to hold a date
// leaves them as they were); throws AppError when it could not be read whole.
template <class EditorLine>
void showFixedDate(const FixedDateFields& fields, const EditorLine& read)
{
    if (read.error != events::EditorReadError::TooShort)
        fillFixedDate(fields, read.withYear, read.text, read.date);
    reportReadError(read.error, read.dateBytes);
}

// The message box with the application's title.
void showMessage(QWidget* parent, const QString& text);

} // namespace zor
