#pragma once
// Conversions at the edge between the windows (QString) and the cores
// (Windows-1251 bytes, or UTF-8 for paths and messages).

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

namespace zor {

QString fromCp1251(const std::string& bytes);

// The text of a line of an event file: Windows-1251 bytes, or the
// Windows-1251 form of a UTF-8 file's line with the characters it carries
// (platform/core/Utf8Form.h). No line read from a file holds byte 0A
// otherwise, so a Windows-1251 line reads as fromCp1251 reads it.
QString fromEventBytes(const std::string& bytes);

// The Windows-1251 bytes of the text; nothing when a character has no byte
// there, with that character in *bad when bad is given. With carryForeign
// (for a UTF-8 file) such a character is carried instead, as
// platform/core/Utf8Form.h describes; only a lone surrogate is refused.
std::optional<std::string> toCp1251(const QString& text, QString* bad = nullptr, bool carryForeign = false);

// The message shown when a text cannot be kept in Windows-1251.
QString cannotEncodeMessage(const QString& badCharacter);

// A path as Qt's file classes name it, and back, in the system's own form of
// file names either way (bytes taken as UTF-8 here, UTF-16 where a system
// names its files so): no file name is made to pass through a std::string.
QString fromPath(const std::filesystem::path& path);
std::filesystem::path toPath(const QString& file);

inline QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }
inline std::string toUtf8(const QString& s) { return s.toStdString(); }

} // namespace zor
