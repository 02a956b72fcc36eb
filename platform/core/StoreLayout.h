#pragma once
// Where the program keeps its settings in the store, and reading a text value.

#include "platform/core/SettingsStore.h"

#include <optional>
#include <string>

namespace zor::settings {

inline const std::string VendorKey = "\\Software\\Brisvale";
inline const std::string AppKey = "\\Software\\Brisvale\\Quillon";
inline const std::string AppSubkey = "Quillon";
inline const std::string RunSubkey = "Run";
inline const std::string AutostartValueName = "Quill";

// A value read as text: nothing when it is missing; the text up to its first
// zero byte for text and expandable text. Any other type throws AppError
// "Invalid data type for '<name>'".
std::optional<std::string> readTextValue(SettingsStore& store, const std::string& key, const std::string& name);

// The same value read whole: up to its first zero byte like readTextValue,
// and with the bytes the store holds it in (StoredValue::bytes) when they are
// not UTF-8.
std::optional<StoredValue> readTextStored(SettingsStore& store, const std::string& key, const std::string& name);

} // namespace zor::settings
