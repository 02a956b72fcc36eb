#pragma once
// Key paths and names of the settings store: '\'-separated components that
// compare ignoring ASCII letter case.

#include <string>
#include <string_view>
#include <vector>

namespace zor::keypath {

// The non-empty components of a path; leading, trailing and doubled '\' are dropped.
std::vector<std::string> split(std::string_view path);

// "\A\B" for {"A", "B"}; "" for none (the root).
std::string join(const std::vector<std::string>& parts);

// The path in its normal absolute form: "\A\B", or "" for the root.
std::string normal(std::string_view path);

std::string lower(std::string_view s);
bool sameName(std::string_view a, std::string_view b);

} // namespace zor::keypath
