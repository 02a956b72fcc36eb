#include "text/ui/MemoText.h"

#include "platform/qt/Text.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QStringDecoder>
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

namespace {

void setMemoCrLfText(QPlainTextEdit& memo, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(text);
}

} // namespace

void setMemoBytes(QPlainTextEdit& memo, const std::string& bytes)
{
    setMemoCrLfText(memo, fromCp1251(bytes));
}

void setMemoUtf8(QPlainTextEdit& memo, const std::string& utf8)
{
    // The usual conversion drops a leading U+FEFF as a byte-order mark; the
    // note's own mark is gone already, so one here belongs to the text.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    setMemoCrLfText(memo, decode(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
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

} // namespace zor::text
