#include "cli/Utf8Output.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Utf8.h"
#include "platform/core/Utf8Form.h"

#include <array>

namespace zor::list {

namespace {

struct Encoded {
    char bytes[4];
    unsigned char size = 0;
};

const std::array<Encoded, 256>& table()
{
    static const std::array<Encoded, 256> t = [] {
        std::array<Encoded, 256> made{};
        for (unsigned b = 0; b < 256; ++b) {
            std::string s;
            utf8::append(s, cp1251::toUnicode(static_cast<unsigned char>(b)));
            s.copy(made[b].bytes, sizeof made[b].bytes);
            made[b].size = static_cast<unsigned char>(s.size());
        }
        return made;
    }();
    return t;
}

} // namespace

void appendUtf8(std::string& out, std::string_view form)
{
    if (form.find('\n') != std::string_view::npos) {
        out += utf8form::toUtf8(form);
        return;
    }
    const auto& t = table();
    for (const char c : form) {
        const Encoded& e = t[static_cast<unsigned char>(c)];
        out.append(e.bytes, e.size);
    }
}

} // namespace zor::list
