#pragma once
// What a Windows symbolic link or junction names.

#include <filesystem>

namespace zor {

// The file the path finally names, links followed, in the usual drive form;
// for a link whose target is missing, the target it states, made absolute
// against the link's folder.
std::filesystem::path linkTarget(const std::filesystem::path& link);

} // namespace zor
