#include "settings/core/AppSettings.h"

namespace zor::settings {

std::string limitFontName(const std::string& name)
{
    // Count characters by their lead bytes, so a multi-byte character is
    // never split.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool continuation = (byte & 0xC0u) == 0x80u;
        if (!continuation && characters++ == MaxFontNameLength)
            return name.substr(0, i);
    }
    return name;
}

} // namespace zor::settings
