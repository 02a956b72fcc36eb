#include "text/ui/MemoText.h"

#include "platform/core/Cp1251.h"
#include "platform/qt/Text.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace zor::text {

void applyMemoLook(QPlainTextEdit& memo, const MemoLook& look)
{
    memo.setFont(look.font);
    QPalette palette = memo.palette();
    palette.setColor(QPalette::Base, look.background);
    palette.setColor(QPalette::Text, look.text);
    memo.setPalette(palette);
}

void setMemoBytes(QPlainTextEdit& memo, const std::string& bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(text);
}

QString memoText(const QPlainTextEdit& memo)
{
    // The raw text, not toPlainText(): that one turns a no-break space into a
    // plain blank, and the no-break space has a byte of its own in the file.
    QString raw = memo.document()->toRawText();
    QString out;
    out.reserve(raw.size() + raw.size() / 16);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n') {
            out += QStringLiteral("\r\n");
        } else if (c == u'\r') {
            if (i + 1 < raw.size() && raw.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QStringList charactersOutsideCp1251(const QString& text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text.at(i));
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ch += text.at(++i);
        }
        // A lone half of a pair has no byte either.
        if (!cp1251::toByte(code) && !out.contains(ch))
            out << ch;
    }
    return out;
}

QString refusedCharactersMessage(const QStringList& characters)
{
    QStringList quoted;
    for (const QString& c : characters)
        quoted << QStringLiteral("«%1»").arg(c);
    return characters.size() == 1
               ? cannotEncodeMessage(characters.first())
               : QStringLiteral("Символы %1 нельзя сохранить в кодировке Windows-1251").arg(quoted.join(QStringLiteral(", ")));
}

} // namespace zor::text
