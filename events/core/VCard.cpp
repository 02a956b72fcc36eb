#include "events/core/VCard.h"

#include "platform/core/Cp1251.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <cctype>

namespace zor::events {
namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> physicalLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// Where the value begins: the first colon outside a quoted parameter value.
std::size_t valueColon(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

bool isQuotedPrintable(std::string_view line)
{
    const std::size_t colon = valueColon(line);
    return colon != std::string_view::npos
           && upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Folded lines joined: a line that begins with a blank goes on the one
// before (3.0 and 4.0 drop that blank, 2.1 keeps it), and a quoted-printable
// value that ends with "=" goes on at the start of the next line.
std::vector<std::string> logicalLines(std::string_view bytes)
{
    std::vector<std::string> out;
    bool keepFoldBlank = false;
    bool softBreak = false;
    for (std::string_view line : physicalLines(bytes)) {
        if (softBreak) {
            out.back().pop_back();
            out.back() += line;
        } else if (!out.empty() && !line.empty() && isBlank(line[0])) {
            out.back() += keepFoldBlank ? line : line.substr(1);
        } else {
            if (!out.empty()) {
                const std::string last = upper(out.back());
                if (last == "BEGIN:VCARD")
                    keepFoldBlank = false;
                else if (last == "VERSION:2.1")
                    keepFoldBlank = true;
            }
            out.emplace_back(line);
        }
        softBreak = !out.back().empty() && out.back().back() == '=' && isQuotedPrintable(out.back());
    }
    return out;
}

std::string decodeQuotedPrintable(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else if (s[i] == '=' && i + 1 == s.size()) {
            // A soft break left at the very end.
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string latin1ToUtf8(std::string_view s)
{
    std::string out;
    for (char c : s)
        utf8::append(out, static_cast<unsigned char>(c));
    return out;
}

// The value's bytes as UTF-8: by the CHARSET named, else UTF-8 when they are
// that, else Windows-1251, which is what Russian exports without a charset use.
std::string toUtf8(std::string_view bytes, const std::string& charset)
{
    if (charset == "WINDOWS-1251" || charset == "CP1251" || charset == "CP-1251")
        return cp1251::toUtf8(bytes);
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "US-ASCII")
        return latin1ToUtf8(bytes);
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return cp1251::toUtf8(bytes);
}

struct Property {
    std::string name;                                        // upper case, without its group
    std::vector<std::pair<std::string, std::string>> params; // upper-case names; a bare 2.1 parameter has no name
    std::string value;                                       // UTF-8, encodings undone, escapes kept
    bool skipped = false;                                    // binary (base64) content
};

std::string paramValue(const Property& p, std::string_view name)
{
    for (const auto& [key, value] : p.params)
        if (key == name)
            return value;
    return {};
}

bool hasBareParam(const Property& p, std::string_view value)
{
    for (const auto& [key, v] : p.params)
        if (key.empty() && v == value)
            return true;
    return false;
}

std::optional<Property> parseProperty(std::string_view line)
{
    const std::size_t colon = valueColon(line);
    if (colon == std::string_view::npos)
        return std::nullopt;
    Property p;
    std::string_view head = line.substr(0, colon);
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i == head.size() || (head[i] == ';' && !quoted)) {
            parts.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string_view name = parts.front();
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    p.name = upper(name);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const std::size_t eq = part.find('=');
        std::string value = upper(eq == std::string_view::npos ? part : part.substr(eq + 1));
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        p.params.emplace_back(eq == std::string_view::npos ? std::string() : upper(part.substr(0, eq)), value);
    }
    const std::string encoding = paramValue(p, "ENCODING");
    std::string raw(line.substr(colon + 1));
    if (encoding == "B" || encoding == "BASE64" || hasBareParam(p, "BASE64"))
        p.skipped = true;
    else if (encoding == "QUOTED-PRINTABLE" || hasBareParam(p, "QUOTED-PRINTABLE"))
        raw = decodeQuotedPrintable(raw);
    p.value = toUtf8(raw, paramValue(p, "CHARSET"));
    return p;
}

// The value split at unescaped semicolons, each part's escapes undone.
std::vector<std::string> textParts(std::string_view value)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char e = value[++i];
            parts.back() += (e == 'n' || e == 'N') ? ' ' : e;
        } else if (c == ';') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// One line of text: control characters become blanks, runs of blanks one.
std::string cleanName(std::string_view s)
{
    std::string out;
    for (char c : s) {
        const bool blank = static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == '\x7F';
        if (blank) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string joinedName(const std::string& value)
{
    // Family;Given;Additional;Prefixes;Suffixes, read as prefix, given,
    // additional, family, suffix.
    std::vector<std::string> n = textParts(value);
    n.resize(5);
    std::string out;
    for (int i : {3, 1, 2, 0, 4}) {
        const std::string part = cleanName(n[static_cast<std::size_t>(i)]);
        if (part.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += part;
    }
    return out;
}

bool validDay(int day, int month, std::optional<int> year)
{
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    if (month == 2 && day == 29 && year) {
        const int y = *year;
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }
    return true;
}

std::optional<int> digits(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

struct Card {
    std::string fn, n, org;
    std::optional<ContactDate> birthday, anniversary;
};

std::optional<ContactDate> cardDate(const Property& p)
{
    auto date = parseContactDate(p.value);
    // Some phones write a placeholder year and name it in this parameter.
    const std::string omitted = paramValue(p, "X-APPLE-OMIT-YEAR");
    if (date && date->year && !omitted.empty() && digits(omitted) == date->year)
        date->year.reset();
    return date;
}

void finishCard(const Card& card, ContactDates& out)
{
    ++out.cards;
    std::string name = cleanName(textParts(card.fn).front());
    if (name.empty())
        name = joinedName(card.n);
    if (name.empty())
        name = cleanName(textParts(card.org).front());
    if (name.empty())
        return;
    for (const auto& date : {card.birthday, card.anniversary}) {
        if (!date)
            continue;
        ContactDate d = *date;
        d.name = name;
        out.dates.push_back(std::move(d));
    }
}

} // namespace

std::optional<ContactDate> parseContactDate(std::string_view value)
{
    while (!value.empty() && isBlank(value.front()))
        value.remove_prefix(1);
    if (const std::size_t t = value.find_first_of("Tt"); t != std::string_view::npos)
        value = value.substr(0, t);
    while (!value.empty() && isBlank(value.back()))
        value.remove_suffix(1);
    ContactDate d;
    std::string_view md;
    if (value.substr(0, 2) == "--") {
        md = value.substr(2);
    } else {
        const auto year = digits(value.substr(0, 4));
        if (!year || value.size() < 8)
            return std::nullopt;
        if (*year > 0)
            d.year = year;
        md = value.substr(4);
        // YYYY-MM-DD or YYYYMMDD, not a mix of the two.
        if (md.front() == '-')
            md.remove_prefix(1);
        else if (md.find('-') != std::string_view::npos)
            return std::nullopt;
    }
    std::optional<int> month, day;
    if (md.size() == 5 && md[2] == '-') {
        month = digits(md.substr(0, 2));
        day = digits(md.substr(3, 2));
    } else if (md.size() == 4) {
        month = digits(md.substr(0, 2));
        day = digits(md.substr(2, 2));
    }
    if (!month || !day || !validDay(*day, *month, d.year))
        return std::nullopt;
    d.day = *day;
    d.month = *month;
    return d;
}

ContactDates readContactDates(std::string_view bytes)
{
    if (bytes.substr(0, utf8Bom.size()) == utf8Bom)
        bytes.remove_prefix(utf8Bom.size());
    ContactDates out;
    std::optional<Card> card;
    int nested = 0;
    for (const std::string& line : logicalLines(bytes)) {
        const auto p = parseProperty(line);
        if (!p)
            continue;
        const std::string value = upper(p->value);
        if (p->name == "BEGIN" && value == "VCARD") {
            out.isVCard = true;
            if (card)
                ++nested;
            else
                card.emplace();
            continue;
        }
        if (!card || p->skipped)
            continue;
        if (p->name == "END" && value == "VCARD") {
            if (nested > 0) {
                --nested;
                continue;
            }
            finishCard(*card, out);
            card.reset();
        } else if (nested > 0) {
            continue;
        } else if (p->name == "FN" && card->fn.empty()) {
            card->fn = p->value;
        } else if (p->name == "N" && card->n.empty()) {
            card->n = p->value;
        } else if (p->name == "ORG" && card->org.empty()) {
            card->org = p->value;
        } else if (p->name == "BDAY" && !card->birthday) {
            card->birthday = cardDate(*p);
        } else if ((p->name == "ANNIVERSARY" || p->name == "X-ANNIVERSARY") && !card->anniversary) {
            card->anniversary = cardDate(*p);
            if (card->anniversary)
                card->anniversary->kind = ContactDate::Kind::Anniversary;
        }
    }
    // A last card without its END is taken all the same.
    if (card)
        finishCard(*card, out);
    return out;
}

} // namespace zor::events
