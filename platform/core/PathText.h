#pragma once
// File names as the program's texts hold them (UTF-8) and as the file system
// takes them: the bytes as they stand where names are bytes, UTF-16 where a
// system names its files so. A std::string never goes into or out of a path
// unconverted, which would read it in the system's narrow code page instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace zor {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8Of(const std::filesystem::path& path);

} // namespace zor
