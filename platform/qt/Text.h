#pragma once
// Conversions at the edge between the windows (QString) and the cores
// (Windows-1251 bytes, or UTF-8 for paths and messages).

#include <QString>
#include <optional>
#include <string>

namespace zor {

QString fromCp1251(const std::string& bytes);

// The Windows-1251 bytes of the text; nothing when a character has no byte
// there, with that character in *bad when bad is given.
std::optional<std::string> toCp1251(const QString& text, QString* bad = nullptr);

// The message shown when a text cannot be kept in Windows-1251.
QString cannotEncodeMessage(const QString& badCharacter);

inline QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }
inline std::string toUtf8(const QString& s) { return s.toStdString(); }

} // namespace zor
