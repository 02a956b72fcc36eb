#include "platform/qt/Text.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Utf8Form.h"

#include <QFile>

namespace zor {

QString fromPath(const std::filesystem::path& path)
{
    return QFile(path).fileName();
}

std::filesystem::path toPath(const QString& file)
{
    return QFile(file).filesystemFileName();
}

QString fromCp1251(const std::string& bytes)
{
    return QString::fromStdString(cp1251::toUtf8(bytes));
}

QString fromEventBytes(const std::string& bytes)
{
    return QString::fromStdString(utf8form::toUtf8(bytes));
}

std::optional<std::string> toCp1251(const QString& text, QString* bad, bool carryForeign)
{
    // A lone surrogate would become "?" in UTF-8 and be saved silently; it has
    // no byte in the code page, so it is refused like any other such character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            if (bad)
                *bad = QString(c);
            return std::nullopt;
        }
    }
    if (carryForeign)
        return utf8form::fromUtf8(text.toStdString());
    cp1251::EncodeResult r = cp1251::fromUtf8(text.toStdString());
    if (!r.ok()) {
        if (bad) {
            const char32_t ch = *r.bad;
            *bad = QString::fromUcs4(&ch, 1);
        }
        return std::nullopt;
    }
    return std::move(r.bytes);
}

QString cannotEncodeMessage(const QString& badCharacter)
{
    return QStringLiteral("Символ «%1» нельзя сохранить в кодировке Windows-1251").arg(badCharacter);
}

} // namespace zor
