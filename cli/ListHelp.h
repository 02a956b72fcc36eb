#pragma once
// The texts of --help and --version (UTF-8).

#include <string>

namespace zor::list {

const std::string& helpText();
std::string versionText();

} // namespace zor::list
