#include "settings/file/RegLayout.h"

#include "platform/core/Cp1251.h"
#include "platform/core/KeyPath.h"
#include "platform/core/Utf16.h"
#include "platform/core/Utf8.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace zor::settings::reglayout {

namespace {

const std::string Utf8Bom = "\xEF\xBB\xBF";

// 8-bit text as the file holds it: UTF-8, or Windows-1251 when it is not
// UTF-8 (a file saved by hand in the Russian code page).
std::string decode8(const std::string& raw)
{
    return utf8::valid(raw) ? raw : cp1251::toUtf8(raw);
}

// A name or key as the program reads it: text of a UTF-16 file is UTF-8
// already, a lone surrogate kept in its form.
std::string decodeText(const std::string& raw, const Form& form)
{
    return form.utf16 ? raw : decode8(raw);
}

// A text that came from UTF-16: as it stands, or with U+FFFD for a lone
// surrogate, whose form is kept in bytes so that it can be written back.
StoredValue fromUtf16Text(std::string text, ValueType type)
{
    if (!utf16::hasLoneSurrogate(text))
        return {type, std::move(text), 0, 0};
    StoredValue v{type, utf16::readable(text), 0, 0};
    v.bytes = std::move(text);
    return v;
}

// A quoted text of the file as the program reads it.
StoredValue quotedText(std::string raw, const Form& form)
{
    return form.utf16 ? fromUtf16Text(std::move(raw), ValueType::Text) : textValue(std::move(raw));
}

std::string trim(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::size_t skipBlanks(const std::string& s, std::size_t pos)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
    return pos;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// A quoted string starting at s[pos] == '"' with \\ and \" escaped; pos ends
// past the closing quote. A backslash before any other character is kept, as
// a hand-written Windows path would have it.
std::optional<std::string> readQuoted(const std::string& s, std::size_t& pos)
{
    std::string out;
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"'))
            ++i;
        out += s[i];
    }
    return std::nullopt;
}

std::optional<std::string> readHexBytes(const std::string& list)
{
    std::string bytes;
    if (trim(list).empty())
        return bytes;
    bytes.reserve(list.size() / 3 + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            trim(std::string_view(list).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (item.empty() || item.size() > 2)
            return std::nullopt;
        int byte = 0;
        for (const char c : item) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            byte = byte * 16 + d;
        }
        bytes += static_cast<char>(byte);
        if (comma == std::string::npos)
            return bytes;
        start = comma + 1;
    }
}

// 1 to 8 hexadecimal digits as a 32-bit number.
std::optional<std::uint32_t> readHexNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t n = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return n;
}

std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string hexList(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += ',';
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += Digits[b >> 4];
        out += Digits[b & 0x0F];
    }
    return out;
}

// Splits at LF; a CR before the LF belongs to the line end, a CR elsewhere to
// the line. The file's line end is that of its first line.
std::vector<std::string> splitLines(const std::string& text, std::string& eol)
{
    std::vector<std::string> lines;
    eol = "\n";
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool hasEnd = end != std::string::npos;
        if (!hasEnd)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (first && hasEnd)
                eol = "\r\n";
        }
        first = false;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A value's data of the hex forms, by registry type.
bool typedData(std::uint32_t type, std::string raw, bool eightBit, StoredValue& out)
{
    switch (type) {
    case 1:
    case 2: {
        const ValueType kind = type == 1 ? ValueType::Text : ValueType::ExpandText;
        if (eightBit) {
            if (!raw.empty() && raw.back() == '\0')
                raw.pop_back();
            out = textValue(std::move(raw), kind);
            return true;
        }
        std::optional<std::string> text = utf16::toUtf8(raw);
        if (!text)
            return false;
        if (!text->empty() && text->back() == '\0')
            text->pop_back();
        out = fromUtf16Text(std::move(*text), kind);
        return true;
    }
    case 3: out = {ValueType::Binary, std::move(raw), 0, 0}; return true;
    case 4:
        if (raw.size() == 4) {
            std::uint32_t n = 0;
            for (int k = 3; k >= 0; --k)
                n = (n << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(k)]);
            out = {ValueType::WholeNumber, {}, n, 0};
            return true;
        }
        break;
    default: break;
    }
    out = {ValueType::Other, std::move(raw), 0, type};
    return true;
}

struct HexData {
    std::uint32_t type = 3;
    std::string bytes;
    std::size_t lineCount = 1; // the physical lines it takes
};

// The hex data that begins a value's data (its first line's, trimmed), going
// on over the lines from lines[next] while it ends in a backslash.
std::optional<HexData> readHex(const std::string& data, const std::vector<std::string>& lines, std::size_t next)
{
    HexData hex;
    std::string list;
    if (startsWith(data, "hex:")) {
        list = data.substr(4);
    } else if (startsWith(data, "hex(")) {
        const std::size_t close = data.find("):");
        const auto n =
            close == std::string::npos ? std::nullopt : readHexNumber(std::string_view(data).substr(4, close - 4));
        if (!n)
            return std::nullopt;
        hex.type = *n;
        list = data.substr(close + 2);
    } else {
        return std::nullopt;
    }
    for (; !list.empty() && list.back() == '\\'; ++next, ++hex.lineCount) {
        list.pop_back();
        if (next >= lines.size())
            return std::nullopt;
        list += trim(lines[next]);
    }
    auto raw = readHexBytes(list);
    if (!raw)
        return std::nullopt;
    hex.bytes = std::move(*raw);
    return hex;
}

// The value line (with its continuation lines) starting at lines[i]; false
// when it is not a value line of the layout.
bool parseValue(const std::vector<std::string>& lines, std::size_t i, const Form& form, Line& e)
{
    const std::string& first = lines[i];
    std::size_t pos = skipBlanks(first, 0);
    if (first[pos] == '@') {
        ++pos;
    } else {
        const auto name = readQuoted(first, pos);
        if (!name)
            return false;
        e.name = decodeText(*name, form);
    }
    pos = skipBlanks(first, pos);
    if (pos >= first.size() || first[pos] != '=')
        return false;
    pos = skipBlanks(first, pos + 1);
    e.dataStart = pos;
    e.lines = {first};
    const std::string data = trim(std::string_view(first).substr(pos));
    if (data == "-") {
        e.kind = Kind::ValueRemoval;
        return true;
    }
    e.kind = Kind::Value;
    if (startsWith(data, "\"")) {
        std::size_t p = 0;
        auto text = readQuoted(data, p);
        if (!text || p != data.size())
            return false;
        e.data = quotedText(std::move(*text), form);
        return true;
    }
    if (startsWith(data, "dword:")) {
        const auto n = readHexNumber(std::string_view(data).substr(6));
        if (!n)
            return false;
        e.data = {ValueType::WholeNumber, {}, *n, 0};
        return true;
    }
    // Long byte lists go on over lines that end in a backslash.
    std::optional<HexData> hex = readHex(data, lines, i + 1);
    if (!hex)
        return false;
    for (std::size_t k = 1; k < hex->lineCount; ++k)
        e.lines.push_back(lines[i + k]);
    return typedData(hex->type, std::move(hex->bytes), form.eightBit, e.data);
}

// The value line of a REGEDIT4 file as a version-5 file says it, when its
// data are hex(1), hex(2) or hex(7): their 8-bit text becomes UTF-16LE.
std::optional<std::string> widenedHex(const Line& e)
{
    const std::string data = trim(std::string_view(e.lines.front()).substr(e.dataStart));
    const std::optional<HexData> hex = readHex(data, e.lines, 1);
    if (!hex || (hex->type != 1 && hex->type != 2 && hex->type != 7))
        return std::nullopt;
    return decode8(e.lines.front().substr(0, e.dataStart)) + data.substr(0, data.find(':') + 1)
           + hexList(utf16::fromUtf8(decode8(hex->bytes)));
}

// tooDeep: the key of our root has more than MaxKeyDepth components.
bool parseSection(const std::string& line, const Form& form, Line& e, bool& tooDeep)
{
    if (line.size() < 2 || line.back() != ']')
        return false;
    std::string inner = decodeText(line.substr(1, line.size() - 2), form);
    const bool removal = !inner.empty() && inner.front() == '-';
    if (removal)
        inner.erase(0, 1);
    const std::size_t sep = inner.find('\\');
    const std::string root = inner.substr(0, sep);
    if (keypath::sameName(root, Root)) {
        e.kind = removal ? Kind::KeyRemoval : Kind::Section;
        const std::vector<std::string> parts =
            keypath::split(sep == std::string::npos ? std::string_view() : std::string_view(inner).substr(sep));
        tooDeep = parts.size() > MaxKeyDepth;
        const std::string path = keypath::join(parts);
        e.key = path.empty() ? path : path.substr(1);
        return true;
    }
    if (root.size() > 5 && keypath::sameName(root.substr(0, 5), "HKEY_")) {
        e.kind = Kind::Foreign;
        return true;
    }
    return false;
}

} // namespace

Parsed parse(const Text& text)
{
    Parsed doc;
    doc.form.bom = text.bom;
    doc.form.utf16 = text.utf16;
    const std::vector<std::string> lines = splitLines(text.text, doc.form.eol);
    bool seenText = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line e;
        e.lineNo = i + 1;
        const std::string t = trim(lines[i]);
        if (!t.empty() && !seenText) {
            seenText = true;
            if (t == HeaderText || t == OldHeader) {
                doc.form.hasHeader = true;
                doc.form.eightBit = t == OldHeader;
                e.kind = Kind::Header;
                e.lines = {lines[i]};
                doc.lines.push_back(std::move(e));
                continue;
            }
            doc.form.headerMissing = true;
        }
        bool ok = true;
        if (t.empty() || t.front() == ';')
            e.kind = Kind::Kept;
        else if (t.front() == '[') {
            bool tooDeep = false;
            ok = parseSection(t, doc.form, e, tooDeep);
            if (tooDeep) {
                doc.tooDeepLine = i + 1;
                return doc;
            }
        } else if (t.front() == '"' || t.front() == '@')
            ok = parseValue(lines, i, doc.form, e);
        else
            ok = false;
        if (!ok) {
            // Only this line is lost; the next one is read afresh.
            e = Line{};
            e.kind = Kind::Illegal;
            e.lineNo = i + 1;
        }
        if (e.lines.empty())
            e.lines = {lines[i]};
        i += e.lines.size() - 1;
        doc.lines.push_back(std::move(e));
    }
    return doc;
}

std::optional<Text> asText(const std::string& bytes)
{
    std::string text;
    bool bom = false;
    bool utf16 = false;
    if (startsWith(bytes, "\xFF\xFE")) {
        auto decoded = utf16::toUtf8(std::string_view(bytes).substr(2));
        if (!decoded)
            return std::nullopt;
        text = std::move(*decoded);
        utf16 = true;
    } else if (startsWith(bytes, Utf8Bom)) {
        text = bytes.substr(Utf8Bom.size());
        bom = true;
    } else {
        text = bytes;
    }
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return Text{std::move(text), bom, utf16};
}

std::string format(const Lines& lines, const Form& form)
{
    std::string out = form.bom ? Utf8Bom : std::string();
    for (const Line& e : lines)
        for (const std::string& line : e.lines) {
            out += line;
            // A line whose text ends in CR came with CR LF after it: before a
            // lone LF that CR would be read as the line end, and the line
            // would change.
            out += (form.eol == "\n" && !line.empty() && line.back() == '\r') ? std::string("\r\n") : form.eol;
        }
    return form.utf16 ? "\xFF\xFE" + utf16::fromUtf8(out) : out;
}

std::optional<std::string> inFile(const std::string& text, const Form& form)
{
    if (!form.eightBit || !utf8::valid(text))
        return text;
    cp1251::EncodeResult encoded = cp1251::fromUtf8(text);
    if (!encoded.ok())
        return std::nullopt;
    return std::move(encoded.bytes);
}

Text version5(const Lines& lines)
{
    Text out;
    out.utf16 = true;
    for (const Line& e : lines) {
        if (e.kind == Kind::Header) {
            out.text += HeaderText + "\r\n";
            continue;
        }
        if (e.kind == Kind::Value) {
            if (const std::optional<std::string> line = widenedHex(e)) {
                out.text += *line + "\r\n";
                continue;
            }
            // The name and the data each read as the file reads them.
            if (e.lines.size() == 1) {
                const std::string& line = e.lines.front();
                out.text += decode8(line.substr(0, e.dataStart)) + decode8(line.substr(e.dataStart)) + "\r\n";
                continue;
            }
        }
        for (const std::string& line : e.lines)
            out.text += decode8(line) + "\r\n";
    }
    return out;
}

bool fitsOnLine(const std::string& s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// In a REGEDIT4 file the hex(1) form holds 8-bit text rather than UTF-16LE.
std::string textData(const std::string& text, bool eightBit)
{
    if (fitsOnLine(text))
        return quote(text);
    return "hex(1):" + hexList(eightBit ? text + '\0' : utf16::fromUtf8(text) + std::string(2, '\0'));
}

Line lineOf(Kind kind, std::string line)
{
    Line e;
    e.kind = kind;
    e.lines = {std::move(line)};
    return e;
}

bool isBlank(const Line& e)
{
    return e.kind == Kind::Kept && e.lines.size() == 1 && trim(e.lines.front()).empty();
}

std::string sectionLine(const std::string& spelling)
{
    return '[' + Root + (spelling.empty() ? std::string() : '\\' + spelling) + ']';
}

Line valueLine(const std::string& name, const std::string& text, const Form& form)
{
    Line e;
    parseValue({(name.empty() ? std::string("@") : quote(name)) + '=' + textData(text, form.eightBit)}, 0, form, e);
    return e;
}

void setTextData(Line& e, const std::string& text, const Form& form)
{
    const std::size_t lineNo = e.lineNo;
    const std::string line = e.lines.front().substr(0, e.dataStart) + textData(text, form.eightBit);
    e = Line{};
    parseValue({line}, 0, form, e);
    e.lineNo = lineNo;
}

} // namespace zor::settings::reglayout
