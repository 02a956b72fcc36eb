#pragma once
// The lines the two editors read and write: a birthday line ("dd.MM.yyyy" or
// "dd.MM", a blank, the text) and a date-event line (a FixedDate or a
// FloatingDate). Texts are in the carried form (platform/core/Utf8Form.h).

#include <optional>
#include <string>
#include <string_view>

namespace zor::events {

// A calendar date as the date picker holds it.
struct EditorDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    bool operator==(const EditorDate&) const = default;
};

enum class EditorReadError {
    None,
    TooShort,  // the line cannot hold its date
    NotADate,  // the date bytes name no date
};

// A birthday line split for the birthday editor: byte 6 a blank means no year.
struct BirthEditorLine {
    EditorReadError error = EditorReadError::None;
    bool withYear = false;             // set unless TooShort
    std::string text;                  // without the separating blank; set unless TooShort
    std::optional<EditorDate> date;    // set when error is None
    std::string dateBytes;             // the bytes read as the date
};

// A line without year is read in the current year; 29 February, which that
// year may not have, in the next leap year, so that it opens in every year
// and is written back as it was.
BirthEditorLine readBirthLineForEditor(std::string_view line, int currentYear);

// "dd.MM.yyyy" (with year) or "dd.MM", a blank, the text with each of its
// line breaks (CR LF, CR or LF) turned into a blank: the line stays one line.
std::string buildBirthLine(EditorDate date, bool withYear, std::string_view text);

// A date-event line split for the date-event editor.
struct DateEditorLine {
    EditorReadError error = EditorReadError::None;
    bool floating = false;
    std::string text; // the description without a leading blank; set unless TooShort
    // FixedDate: set unless TooShort; date set when error is None.
    bool withYear = false;
    std::optional<EditorDate> date;
    std::string dateBytes;
    // FloatingDate: the items its bytes select, -1 where they match no item.
    int weekDay = -1; // 0 Monday to 6 Sunday
    int week = -1;    // 0 to 3 the first four weeks, 4 the last
    int month = -1;   // 0 January to 11 December
    // A line counted from Easter; text is then its description.
    bool easter = false;
    bool orthodox = true;
    int easterDays = 0;
};

// A line begun by a digit is a fixed date written without its two blanks.
DateEditorLine readDateLineForEditor(std::string_view line, int currentYear);

// Two blanks, "dd.MM.yyyy" or "dd.MM", a blank, the description as one line.
std::string buildFixedDateLine(EditorDate date, bool withYear, std::string_view text);

enum class FloatingChoice { Complete, NoWeekDay, NoWeek, NoMonth };

struct FloatingBuild {
    FloatingChoice choice = FloatingChoice::Complete; // the first choice missing, weekday first
    std::string line;                                  // when Complete
};

// The abbreviation, the week's start day, "." and the month, a blank, the
// description as one line. The last week starts on the 25th in the months of
// 31 days, the 22nd in February and the 24th in the others.
FloatingBuild buildFloatingDateLine(int weekDay, int week, int month, std::string_view text);

// The Easter letter ("П" Orthodox, "З" Western), the sign and the days,
// a blank, the description as one line.
std::string buildEasterDateLine(bool orthodox, int days, std::string_view text);

// The start day of the last week of a month (0 January to 11 December).
unsigned lastWeekStartDay(int month);

// The text with each line break (CR LF, CR or LF) turned into one blank; a
// character carried from a UTF-8 file (platform/core/Utf8Form.h) stays.
std::string joinLines(std::string_view text);

// Nothing but blanks, tabs, no-break spaces and line breaks: a text that
// shows as nothing.
bool isBlankText(std::string_view text);

} // namespace zor::events
