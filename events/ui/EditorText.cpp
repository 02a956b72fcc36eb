#include "events/ui/EditorText.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>

namespace zor {

QDate toQDate(const events::EditorDate& d)
{
    return QDate(d.year, static_cast<int>(d.month), static_cast<int>(d.day));
}

events::EditorDate fromQDate(const QDate& d)
{
    return {d.year(), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())};
}

void setDateForm(QDateEdit& picker, bool withYear)
{
    picker.setDisplayFormat(withYear ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM"));
}

namespace {

// The document's own text: toPlainText() would turn every no-break space
// into a blank, a byte the user never typed.
QString rawText(const QPlainTextEdit& text)
{
    QString raw = text.document()->toRawText();
    for (QChar& c : raw)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xFDD0
            || c.unicode() == 0xFDD1)
            c = u'\n';
    return raw;
}

} // namespace

std::optional<std::string> descriptionBytes(const QPlainTextEdit& text, QString& refusal, bool carryForeign)
{
    // Each line break (CR LF, CR or LF) is one blank already here: byte 0A
    // in the bytes is then only ever one that carries a character.
    QString raw = rawText(text);
    raw.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    raw.replace(u'\r', u' ');
    raw.replace(u'\n', u' ');
    if (std::optional<std::string> bytes = toCp1251(raw, nullptr, carryForeign)) {
        if (!events::isBlankText(*bytes))
            return bytes;
        refusal = QStringLiteral("Введите текст события!");
        return std::nullopt;
    }
    // Every character that cannot be kept is named, each once.
    QStringList bad;
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype len = raw.at(i).isHighSurrogate() && i + 1 < raw.size() ? 2 : 1;
        const QString ch = raw.mid(i, len);
        if (!toCp1251(ch, nullptr, carryForeign) && !bad.contains(ch))
            bad << ch;
        i += len;
    }
    refusal = QStringLiteral("Текст не сохранён: символы %1 нельзя записать в кодировке Windows-1251. "
                             "Замените их и нажмите «ОК» снова.")
                  .arg(QStringLiteral("«") + bad.join(QStringLiteral("», «")) + QStringLiteral("»"));
    return std::nullopt;
}

int chosenItem(const QComboBox& box)
{
    const int index = box.currentIndex();
    if (index >= 0 && box.itemText(index) == box.currentText())
        return index;
    return box.findText(box.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void reportReadError(events::EditorReadError error, const std::string& dateBytes)
{
    switch (error) {
    case events::EditorReadError::None:
        return;
    case events::EditorReadError::TooShort:
        throw AppError("Строка слишком короткая: в ней нет даты");
    case events::EditorReadError::NotADate:
        throw AppError(QStringLiteral("«%1» не является датой").arg(fromEventBytes(dateBytes)).toStdString());
    }
}

void clearFixedDate(const FixedDateFields& fields)
{
    const auto day = today();
    fields.picker.setDate(QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                                static_cast<int>(static_cast<unsigned>(day.day()))));
    fields.withYear.setChecked(true);
    setDateForm(fields.picker, true);
    fields.text.clear();
}

void fillFixedDate(const FixedDateFields& fields, bool withYear, const std::string& text,
                   const std::optional<events::EditorDate>& date)
{
    fields.withYear.setChecked(withYear);
    setDateForm(fields.picker, withYear);
    fields.text.setPlainText(fromEventBytes(text));
    if (date)
        fields.picker.setDate(toQDate(*date));
}

void showMessage(QWidget* parent, const QString& text)
{
    boxes().message(parent, QGuiApplication::applicationDisplayName(), text);
}

} // namespace zor
