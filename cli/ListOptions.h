#pragma once
// The command line of zoryanka-list.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zor::list {

enum class ColorMode { Auto, Always, Never };

inline constexpr std::int32_t MaxDays = 3650;

struct ListOptions {
    std::optional<std::int32_t> days;                // else the settings' look-ahead
    std::optional<std::chrono::year_month_day> date; // else today
    bool dates = true;
    bool birthdays = true;
    std::vector<std::string> files; // instead of the lists, of the one kind chosen
    bool json = false;
    bool ics = false;
    ColorMode color = ColorMode::Auto;
    bool help = false;
    bool version = false;
};

// A wrong option: the message in Russian (UTF-8), without a line end.
struct OptionError {
    std::string message;
};

std::variant<ListOptions, OptionError> parseListOptions(const std::vector<std::string>& args);

} // namespace zor::list
