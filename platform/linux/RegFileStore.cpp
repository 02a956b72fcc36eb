#include "platform/linux/RegFileStore.h"

#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "platform/core/KeyPath.h"
#include "platform/core/TextFile.h"
#include "platform/core/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <list>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zor {

namespace fs = std::filesystem;

namespace {

const std::string Header = "Windows Registry Editor Version 5.00";
const std::string OldHeader = "REGEDIT4";
const std::string Root = "HKEY_CURRENT_USER";
const std::string Utf8Bom = "\xEF\xBB\xBF";

// ---- Text forms ----

// A text as the file holds it: UTF-8, or Windows-1251 when it is not UTF-8
// (a file saved by hand in the Russian code page).
std::string decodeText(const std::string& raw)
{
    return utf8::valid(raw) ? raw : cp1251::toUtf8(raw);
}

// UTF-16LE bytes as UTF-8. Nothing for an odd byte count; a lone surrogate
// makes it nothing too unless lenient, which puts U+FFFD in its place.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool lenient)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unit = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    };
    const std::size_t count = bytes.size() / 2;
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            if (!lenient)
                return std::nullopt;
            utf8::append(out, utf8::Invalid);
        } else {
            utf8::append(out, u);
        }
    }
    return out;
}

// The text as UTF-16LE bytes with the closing zero; the text is UTF-8.
std::string utf8ToUtf16(const std::string& text)
{
    std::string out;
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = utf8::next(text, i);
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    unit(0);
    return out;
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
        const std::string item = trim(std::string_view(list).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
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

// A line end or NUL cannot stand inside a one-line quoted text.
bool fitsOnLine(const std::string& s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// A text value's data as this file writes it. In a REGEDIT4 file the hex(1)
// form holds 8-bit text rather than UTF-16LE.
std::string textData(const std::string& text, bool eightBit)
{
    if (fitsOnLine(text))
        return quote(text);
    return "hex(1):" + hexList(eightBit ? text + '\0' : utf8ToUtf16(text));
}

// ---- The document: the file's lines, each understood ----

enum class Kind {
    Kept,         // blank line or comment
    Header,       // the first line, "Windows Registry Editor Version 5.00" or "REGEDIT4"
    Section,      // [HKEY_CURRENT_USER\...]
    Foreign,      // a section of another root, whose values are not the store's
    KeyRemoval,   // [-HKEY_CURRENT_USER\...]
    Value,        // "name"=data or @=data
    ValueRemoval, // "name"=-
    Illegal,      // not a line of the layout: kept as it stands
};

struct Entry {
    Kind kind = Kind::Kept;
    std::vector<std::string> lines; // the physical lines, without line ends
    std::size_t lineNo = 0;         // of the first line, from 1
    std::string key;                // Section, KeyRemoval: the path below the root, "" for the root
    std::string name;               // Value, ValueRemoval
    StoredValue data;               // Value
    std::size_t dataStart = 0;      // Value: where the data begins in the first line
};

using Entries = std::list<Entry>;
using EntryIt = Entries::iterator;

// One value of a key: the line that gives its data, and every line that set
// it since it was last made.
struct Slot {
    std::string name;
    EntryIt def;
    std::vector<EntryIt> defs;
    bool live = true;
};

struct KeyState {
    std::string spelling;   // the path below the root, as first spelt
    bool hasSection = false; // a section of its own after its last removal
    EntryIt blockEnd{};      // the last line of its last section's block, where a new value goes after
    std::vector<Slot> slots; // in the order the values were made
    std::unordered_map<std::string, std::size_t> byName;

    Slot* find(const std::string& name)
    {
        const auto it = byName.find(keypath::lower(name));
        return it == byName.end() ? nullptr : &slots[it->second];
    }
};

struct Document {
    Entries entries;
    bool hasHeader = false;
    bool eightBit = false; // a REGEDIT4 file
    bool bom = false;      // written with the UTF-8 byte-order mark it had
    std::string eol = "\n";
    std::unordered_map<std::string, KeyState> keys; // by lower-case path below the root
    bool headerMissing = false;
    std::vector<std::pair<std::size_t, std::string>> illegal; // line number and text

    KeyState* find(const std::string& path)
    {
        const auto it = keys.find(keypath::lower(path));
        return it == keys.end() ? nullptr : &it->second;
    }

    // The key with its missing parents; new components take the spelling of
    // the existing parents.
    KeyState& make(const std::string& path)
    {
        std::string low = keypath::lower(path);
        if (const auto it = keys.find(low); it != keys.end())
            return it->second;
        const std::size_t sep = path.rfind('\\');
        std::string spelling = sep == std::string::npos ? path : make(path.substr(0, sep)).spelling + path.substr(sep);
        KeyState& k = keys[std::move(low)];
        k.spelling = std::move(spelling);
        return k;
    }

    void removeTree(const std::string& path)
    {
        const std::string low = keypath::lower(path);
        if (low.empty()) {
            keys.clear();
        } else {
            const std::string below = low + '\\';
            for (auto it = keys.begin(); it != keys.end();)
                it = (it->first == low || startsWith(it->first, below)) ? keys.erase(it) : std::next(it);
        }
        make(std::string()).spelling.clear();
    }

    // Replays the lines as an import would: sections open keys, removals
    // drop keys and values, a value set again keeps its place.
    void index()
    {
        keys.clear();
        illegal.clear();
        make(std::string());
        KeyState* current = nullptr;
        bool sawSection = false;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            Entry& e = *it;
            switch (e.kind) {
            case Kind::Kept:
            case Kind::Header:
                break;
            case Kind::Illegal:
                illegal.emplace_back(e.lineNo, e.lines.front());
                break;
            case Kind::Section:
                sawSection = true;
                current = &make(e.key);
                current->hasSection = true;
                current->blockEnd = it;
                break;
            case Kind::Foreign:
                sawSection = true;
                current = nullptr;
                break;
            case Kind::KeyRemoval:
                sawSection = true;
                removeTree(e.key);
                current = nullptr;
                break;
            case Kind::Value:
            case Kind::ValueRemoval: {
                // Values after a removal or under another root are not the
                // store's; a value before any section belongs nowhere.
                if (!current) {
                    if (!sawSection)
                        illegal.emplace_back(e.lineNo, e.lines.front());
                    break;
                }
                current->blockEnd = it;
                Slot* slot = current->find(e.name);
                if (e.kind == Kind::ValueRemoval) {
                    if (slot) {
                        slot->live = false;
                        current->byName.erase(keypath::lower(e.name));
                    }
                } else if (slot) {
                    slot->def = it;
                    slot->defs.push_back(it);
                } else {
                    current->byName.emplace(keypath::lower(e.name), current->slots.size());
                    current->slots.push_back(Slot{e.name, it, {it}, true});
                }
                break;
            }
            }
        }
    }
};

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
        std::optional<std::string> text = utf16ToUtf8(raw, false);
        if (!text)
            return false;
        if (!text->empty() && text->back() == '\0')
            text->pop_back();
        out = {kind, std::move(*text), 0, 0};
        return true;
    }
    case 3:
        out = {ValueType::Binary, std::move(raw), 0, 0};
        return true;
    case 4:
        if (raw.size() == 4) {
            std::uint32_t n = 0;
            for (int k = 3; k >= 0; --k)
                n = (n << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(k)]);
            out = {ValueType::WholeNumber, {}, n, 0};
            return true;
        }
        break;
    default:
        break;
    }
    out = {ValueType::Other, std::move(raw), 0, type};
    return true;
}

// The value line (with its continuation lines) starting at lines[i]; false
// when it is not a value line of the layout.
bool parseValue(const std::vector<std::string>& lines, std::size_t i, bool eightBit, Entry& e)
{
    const std::string& first = lines[i];
    std::size_t pos = skipBlanks(first, 0);
    if (first[pos] == '@') {
        ++pos;
    } else {
        const auto name = readQuoted(first, pos);
        if (!name)
            return false;
        e.name = decodeText(*name);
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
        const auto text = readQuoted(data, p);
        if (!text || p != data.size())
            return false;
        e.data = textValue(std::move(*text));
        return true;
    }
    if (startsWith(data, "dword:")) {
        const auto n = readHexNumber(std::string_view(data).substr(6));
        if (!n)
            return false;
        e.data = {ValueType::WholeNumber, {}, *n, 0};
        return true;
    }
    std::uint32_t type = 3;
    std::string list;
    if (startsWith(data, "hex:")) {
        list = data.substr(4);
    } else if (startsWith(data, "hex(")) {
        const std::size_t close = data.find("):");
        const auto n = close == std::string::npos ? std::nullopt
                                                  : readHexNumber(std::string_view(data).substr(4, close - 4));
        if (!n)
            return false;
        type = *n;
        list = data.substr(close + 2);
    } else {
        return false;
    }
    // Long byte lists go on over lines that end in a backslash.
    for (std::size_t next = i + 1; !list.empty() && list.back() == '\\'; ++next) {
        list.pop_back();
        if (next >= lines.size())
            return false;
        e.lines.push_back(lines[next]);
        list += trim(lines[next]);
    }
    auto raw = readHexBytes(list);
    return raw && typedData(type, std::move(*raw), eightBit, e.data);
}

bool parseSection(const std::string& line, Entry& e)
{
    if (line.size() < 2 || line.back() != ']')
        return false;
    std::string inner = decodeText(line.substr(1, line.size() - 2));
    const bool removal = !inner.empty() && inner.front() == '-';
    if (removal)
        inner.erase(0, 1);
    const std::size_t sep = inner.find('\\');
    const std::string root = inner.substr(0, sep);
    if (keypath::sameName(root, Root)) {
        e.kind = removal ? Kind::KeyRemoval : Kind::Section;
        const std::string path = keypath::normal(sep == std::string::npos ? std::string() : inner.substr(sep));
        e.key = path.empty() ? path : path.substr(1);
        return true;
    }
    if (root.size() > 5 && keypath::sameName(root.substr(0, 5), "HKEY_")) {
        e.kind = Kind::Foreign;
        return true;
    }
    return false;
}

// The document of a file's text (UTF-8, or 8-bit text for a REGEDIT4 file).
Document parse(const std::string& text, bool bom)
{
    Document doc;
    doc.bom = bom;
    const std::vector<std::string> lines = splitLines(text, doc.eol);
    bool seenText = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Entry e;
        e.lineNo = i + 1;
        const std::string t = trim(lines[i]);
        if (!t.empty() && !seenText) {
            seenText = true;
            if (t == Header || t == OldHeader) {
                doc.hasHeader = true;
                doc.eightBit = t == OldHeader;
                e.kind = Kind::Header;
                e.lines = {lines[i]};
                doc.entries.push_back(std::move(e));
                continue;
            }
            doc.headerMissing = true;
        }
        bool ok = true;
        if (t.empty() || t.front() == ';')
            e.kind = Kind::Kept;
        else if (t.front() == '[')
            ok = parseSection(t, e);
        else if (t.front() == '"' || t.front() == '@')
            ok = parseValue(lines, i, doc.eightBit, e);
        else
            ok = false;
        if (!ok) {
            // Only this line is lost; the next one is read afresh.
            e = Entry{};
            e.kind = Kind::Illegal;
            e.lineNo = i + 1;
        }
        if (e.lines.empty())
            e.lines = {lines[i]};
        i += e.lines.size() - 1;
        doc.entries.push_back(std::move(e));
    }
    doc.index();
    return doc;
}

// The file's bytes as text of one of the accepted forms: UTF-8 or 8-bit text,
// with or without the UTF-8 byte-order mark, or UTF-16LE with its mark. Nothing
// for bytes that are no text (a NUL does not stand in any text file).
std::optional<std::pair<std::string, bool>> asText(const std::string& bytes)
{
    std::string text;
    bool bom = false;
    if (startsWith(bytes, "\xFF\xFE")) {
        auto decoded = utf16ToUtf8(std::string_view(bytes).substr(2), true);
        if (!decoded)
            return std::nullopt;
        text = std::move(*decoded);
    } else if (startsWith(bytes, Utf8Bom)) {
        text = bytes.substr(Utf8Bom.size());
        bom = true;
    } else {
        text = bytes;
    }
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return std::pair{std::move(text), bom};
}

std::string format(const Document& doc)
{
    std::string out = doc.bom ? Utf8Bom : std::string();
    for (const Entry& e : doc.entries)
        for (const std::string& line : e.lines) {
            out += line;
            // A line whose text ends in CR came with CR LF after it: before a
            // lone LF that CR would be read as the line end, and the line
            // would change.
            out += (doc.eol == "\n" && !line.empty() && line.back() == '\r') ? std::string("\r\n") : doc.eol;
        }
    return out;
}

Entry lineEntry(Kind kind, std::string line)
{
    Entry e;
    e.kind = kind;
    e.lines = {std::move(line)};
    return e;
}

bool isBlank(const Entry& e)
{
    return e.kind == Kind::Kept && e.lines.size() == 1 && trim(e.lines.front()).empty();
}

std::string sectionLine(const std::string& spelling)
{
    return '[' + Root + (spelling.empty() ? std::string() : '\\' + spelling) + ']';
}

// The line after which a new value of the key goes: the end of the key's last
// block. A key without a section of its own gets one at the end of the file,
// after sections for the parents that do not exist at all; the index learns
// of them as a parse of the file would.
EntryIt placeFor(Document& doc, const std::vector<std::string>& parts)
{
    const std::string path = keypath::join(parts);
    const std::string below = path.empty() ? path : path.substr(1);
    if (KeyState* k = doc.find(below); k && k->hasSection)
        return k->blockEnd;

    Entries& list = doc.entries;
    std::string spelled;
    EntryIt section = list.end();
    const auto addSection = [&](const std::string& spelling) {
        if (!list.empty() && !isBlank(list.back()))
            list.push_back(lineEntry(Kind::Kept, std::string()));
        list.push_back(lineEntry(Kind::Section, sectionLine(spelling)));
        section = std::prev(list.end());
        section->key = spelling;
        KeyState& k = doc.make(spelling);
        k.hasSection = true;
        k.blockEnd = section;
        list.push_back(lineEntry(Kind::Kept, std::string()));
    };
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const std::string prefix = spelled.empty() ? parts[n] : spelled + '\\' + parts[n];
        const KeyState* k = doc.find(prefix);
        spelled = k ? k->spelling : prefix;
        if (!k && n + 1 < parts.size())
            addSection(spelled);
    }
    addSection(spelled);
    return section;
}

// ---- The file on disk ----

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const FileId&) const = default;
};

FileId idOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
            st.st_ctim.tv_nsec};
}

// Renames the unreadable file to "<name>.unreadable", or ".unreadable.N" when
// that is taken; an earlier kept file is never replaced.
std::optional<fs::path> moveAside(const fs::path& file)
{
    for (int n = 1; n < 1000; ++n) {
        fs::path to = file;
        to += n == 1 ? std::string(".unreadable") : ".unreadable." + std::to_string(n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::nullopt;
        // A file system without the no-replace rename: look first.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(to, ec)))
            continue;
        if (::rename(file.c_str(), to.c_str()) == 0)
            return to;
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether a file could be made at the path: its nearest existing folder is a
// folder that may be written.
bool canCreate(const fs::path& file)
{
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (;;) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
        if (errno != ENOENT || !dir.has_parent_path() || dir.parent_path() == dir)
            return false;
        dir = dir.parent_path();
    }
}

// Key and value names that the line layout can hold.
bool writable(const std::vector<std::string>& parts)
{
    for (const std::string& p : parts)
        if (!fitsOnLine(p) || !utf8::valid(p))
            return false;
    return true;
}

std::string belowRoot(const std::vector<std::string>& parts)
{
    const std::string p = keypath::join(parts);
    return p.empty() ? p : p.substr(1);
}

std::string lineList(const std::vector<std::size_t>& numbers)
{
    constexpr std::size_t Shown = 10;
    std::string out;
    for (std::size_t i = 0; i < numbers.size() && i < Shown; ++i)
        out += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > Shown)
        out += " и ещё " + std::to_string(numbers.size() - Shown);
    return out;
}

enum class Change { Made, None };

// ---- Edits of the document ----
//
// Each keeps the document's index as a parse of the edited lines would build
// it, so that the next edit of a batch finds the values where they now are.

// A value line of the layout, with what its parse would give.
Entry valueEntry(const std::string& name, const std::string& text, bool eightBit)
{
    Entry e = lineEntry(Kind::Value, (name.empty() ? std::string("@") : quote(name)) + '=');
    e.dataStart = e.lines.front().size();
    e.lines.front() += textData(text, eightBit);
    e.name = name;
    e.data = textValue(text);
    return e;
}

Change createKeyIn(Document& doc, const std::vector<std::string>& parts)
{
    if (parts.empty() || doc.find(belowRoot(parts)))
        return Change::None;
    placeFor(doc, parts);
    return Change::Made;
}

// A text value; bytes: the text is the data's bytes as they stand, compared as such.
Change setTextIn(Document& doc, const std::vector<std::string>& parts, const std::string& name,
                 const std::string& text, bool bytes)
{
    KeyState* key = doc.find(belowRoot(parts));
    if (Slot* s = key ? key->find(name) : nullptr) {
        Entry& e = *s->def;
        if (e.data.type == ValueType::Text && (bytes ? storedBytes(e.data) : e.data.data) == text)
            return Change::None;
        // The name keeps its spelling; only the data after '=' is new.
        e.lines = {e.lines.front().substr(0, e.dataStart) + textData(text, doc.eightBit)};
        e.data = textValue(text);
        return Change::Made;
    }
    const EntryIt after = placeFor(doc, parts);
    KeyState& k = doc.make(belowRoot(parts));
    const EntryIt line = doc.entries.insert(std::next(after), valueEntry(name, text, doc.eightBit));
    k.blockEnd = line;
    k.byName.emplace(keypath::lower(name), k.slots.size());
    k.slots.push_back(Slot{name, line, {line}, true});
    return Change::Made;
}

Change deleteIn(Document& doc, const std::vector<std::string>& parts, const std::string& name)
{
    KeyState* k = doc.find(belowRoot(parts));
    Slot* s = k ? k->find(name) : nullptr;
    if (!s)
        return Change::None;
    for (const EntryIt& line : s->defs) {
        // The block now ends at its last value line before this one, or at its section.
        if (line == k->blockEnd) {
            EntryIt before = line;
            while (before != doc.entries.begin()) {
                --before;
                if (before->kind == Kind::Value || before->kind == Kind::ValueRemoval || before->kind == Kind::Section)
                    break;
            }
            k->blockEnd = before;
        }
        doc.entries.erase(line);
    }
    s->live = false;
    k->byName.erase(keypath::lower(name));
    return Change::Made;
}

// Whether the layout can hold what the edit writes; nothing is looked up.
bool holdable(const StoreBatch::Edit& e, const std::vector<std::string>& parts)
{
    switch (e.op) {
    case StoreBatch::Op::CreateKey: return writable(parts);
    case StoreBatch::Op::DeleteValue: return true;
    case StoreBatch::Op::SetText:
    case StoreBatch::Op::SetBytes:
        if (!writable(parts) || !fitsOnLine(e.name) || !utf8::valid(e.name))
            return false;
        // Bytes that are not UTF-8 can only stand quoted on one line.
        return e.op == StoreBatch::Op::SetText ? utf8::valid(e.text) : utf8::valid(e.text) || fitsOnLine(e.text);
    }
    return false;
}

} // namespace

enum class FileState {
    Missing,    // no file yet: an empty store
    Readable,   // text of an accepted form
    NotText,    // read as empty; moved aside at the first write
    Unopenable, // there but not to be read (a folder, no permission): read as empty, never written
};

struct RegFileStore::Cache {
    bool valid = false;
    FileId id;
    FileState state = FileState::Missing;
    Document doc;
    std::unordered_set<std::string> pending; // keys opened "creating them", lower-case, with their parents
    std::unordered_set<std::string> told;    // what the notices have said already
    std::vector<std::string> notices;
    std::function<void()> listener;

    void notify(const std::string& what, std::string text)
    {
        if (!told.insert(what).second)
            return;
        const bool first = notices.empty();
        notices.push_back(std::move(text));
        if (first && listener)
            listener();
    }

    // Tells the lines not understood that were not told yet, and a missing header.
    void tellProblems(const fs::path& file)
    {
        std::vector<std::size_t> numbers;
        for (const auto& [line, text] : doc.illegal)
            if (told.insert("line\n" + text).second)
                numbers.push_back(line);
        if (!numbers.empty()) {
            const bool one = numbers.size() == 1;
            notify("lines\n" + std::to_string(id.ino) + '\n' + lineList(numbers),
                   "В файле настроек " + file.string() + (one ? " не понята строка " : " не поняты строки ") +
                       lineList(numbers) + (one ? ". Она пропущена" : ". Они пропущены") +
                       ", остальные настройки прочитаны; при записи настроек " +
                       (one ? "эта строка останется" : "эти строки останутся") + " в файле как есть.");
        }
        if (doc.headerMissing)
            notify("header\n" + std::to_string(id.ino),
                   "В файле настроек " + file.string() + " нет первой строки «" + Header +
                       "»; она будет добавлена при записи настроек.");
    }

    // The document of the file as it is now; parsed again only when the file changed.
    void refresh(const fs::path& file)
    {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            if (!(valid && state == FileState::Missing && missing))
                doc = Document{};
            valid = true;
            id = FileId{};
            state = missing ? FileState::Missing : FileState::Unopenable;
            if (!missing)
                tellUnopenable(file);
            return;
        }
        const FileId now = idOf(st);
        if (valid && state != FileState::Missing && now == id)
            return;
        valid = true;
        id = now;
        doc = Document{};
        // Only a plain file is opened, so that reading never waits on a pipe or a device.
        std::string bytes;
        bool read = S_ISREG(st.st_mode);
        if (read) {
            try {
                bytes = readFileBytes(file);
            } catch (const AppError&) {
                read = false;
            }
        }
        if (!read) {
            state = FileState::Unopenable;
            tellUnopenable(file);
            return;
        }
        adopt(file, bytes);
    }

    void adopt(const fs::path& file, const std::string& bytes)
    {
        auto text = asText(bytes);
        if (!text) {
            state = FileState::NotText;
            notify("not text\n" + std::to_string(id.ino) + '\n' + std::to_string(id.mtimeNsec),
                   "Файл настроек " + file.string() +
                       " не читается: это не текст. Программа работает с настройками по умолчанию; "
                       "при первой записи настроек этот файл будет отложен в сторону с окончанием «.unreadable».");
            return;
        }
        state = FileState::Readable;
        doc = parse(text->first, text->second);
        tellProblems(file);
    }

    void tellUnopenable(const fs::path& file)
    {
        notify("unopenable",
               "Файл настроек " + file.string() +
                   " не открывается. Программа работает с настройками по умолчанию и не сможет их записать.");
    }

    bool exists(const std::string& below)
    {
        const std::string low = keypath::lower(below);
        return low.empty() || doc.keys.count(low) > 0 || pending.count(low) > 0;
    }

    // Applies the change to the file as it is now and writes it when
    // something changed. A file that is no text is first moved aside (the
    // change then goes into a new file); one that cannot be opened is never
    // written, so that nothing the user had is replaced unseen.
    template <typename F>
    bool modify(const fs::path& file, F change)
    {
        refresh(file);
        if (state == FileState::Unopenable)
            return false;
        if (state == FileState::NotText) {
            const std::optional<fs::path> kept = moveAside(file);
            if (!kept)
                return false;
            notify("kept\n" + kept->string(),
                   "Файл настроек " + file.string() + " не читался (это не текст) и отложен как " + kept->string() +
                       "; настройки записаны в новый файл.");
            doc = Document{};
            state = FileState::Missing;
            id = FileId{};
        }
        if (change(doc) == Change::None)
            return true;
        if (!doc.hasHeader) {
            doc.entries.push_front(lineEntry(Kind::Kept, std::string()));
            doc.entries.push_front(lineEntry(Kind::Header, Header));
        }
        const std::string bytes = format(doc);
        valid = false;
        std::error_code ec;
        if (file.has_parent_path())
            fs::create_directories(file.parent_path(), ec);
        if (ec)
            return false;
        try {
            writeFileAtomically(file, bytes);
        } catch (const AppError&) {
            return false;
        }
        // What was written is what the file holds now.
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            valid = true;
            id = idOf(st);
            adopt(file, bytes);
        }
        return true;
    }
};

RegFileStore::RegFileStore(fs::path file) : file_(std::move(file)), cache_(std::make_unique<Cache>()) {}

RegFileStore::~RegFileStore() = default;

fs::path xdgConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config";
    // No HOME: the account's home folder.
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir) / ".config";
    return fs::path("/") / ".config";
}

fs::path RegFileStore::defaultPath()
{
    return xdgConfigHome() / "zoryanka" / "settings.reg";
}

std::vector<std::string> RegFileStore::takeNotices()
{
    return std::exchange(cache_->notices, {});
}

void RegFileStore::setNoticeListener(std::function<void()> listener)
{
    cache_->listener = std::move(listener);
}

bool RegFileStore::openKey(const std::string& path, bool create)
{
    Cache& c = *cache_;
    c.refresh(file_);
    const std::vector<std::string> parts = keypath::split(path);
    const std::string below = belowRoot(parts);
    if (c.exists(below))
        return true;
    if (!create || !writable(parts) || c.state == FileState::Unopenable || !canCreate(file_))
        return false;
    // Kept in memory only: the key reaches the file with its first value.
    std::string key;
    for (const std::string& part : parts) {
        key += key.empty() ? part : '\\' + part;
        c.pending.insert(keypath::lower(key));
    }
    return true;
}

bool RegFileStore::createKey(const std::string& path)
{
    return apply(StoreBatch().createKey(path)).ok();
}

std::vector<std::string> RegFileStore::valueNames(const std::string& path)
{
    cache_->refresh(file_);
    std::vector<std::string> names;
    if (const KeyState* k = cache_->doc.find(belowRoot(keypath::split(path))))
        for (const Slot& s : k->slots)
            if (s.live)
                names.push_back(s.name);
    return names;
}

std::optional<StoredValue> RegFileStore::value(const std::string& path, const std::string& name)
{
    cache_->refresh(file_);
    if (KeyState* k = cache_->doc.find(belowRoot(keypath::split(path))))
        if (const Slot* s = k->find(name))
            return s->def->data;
    return std::nullopt;
}

bool RegFileStore::setText(const std::string& path, const std::string& name, const std::string& text)
{
    return apply(StoreBatch().setText(path, name, text)).ok();
}

void RegFileStore::deleteValue(const std::string& path, const std::string& name)
{
    apply(StoreBatch().deleteValue(path, name));
}

BatchResult RegFileStore::apply(const StoreBatch& batch)
{
    using Op = StoreBatch::Op;
    const std::vector<StoreBatch::Edit>& edits = batch.edits();
    std::vector<std::vector<std::string>> parts;
    parts.reserve(edits.size());
    bool onlyRemovals = true;
    std::optional<std::size_t> firstWrite;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        parts.push_back(keypath::split(edits[i].path));
        if (!holdable(edits[i], parts.back()))
            return {i};
        if (edits[i].op != Op::DeleteValue) {
            onlyRemovals = false;
            if (!firstWrite)
                firstWrite = i;
        }
    }
    if (edits.empty())
        return {};

    Cache& c = *cache_;
    c.refresh(file_);
    // Nothing to remove from a store that reads as empty: no write, no file moved aside.
    if (onlyRemovals && c.state != FileState::Readable)
        return {};

    std::optional<std::size_t> firstChange, firstRemoval;
    const bool written = c.modify(file_, [&](Document& doc) {
        for (std::size_t i = 0; i < edits.size(); ++i) {
            const StoreBatch::Edit& e = edits[i];
            Change made = Change::None;
            switch (e.op) {
            case Op::CreateKey: made = createKeyIn(doc, parts[i]); break;
            case Op::DeleteValue: made = deleteIn(doc, parts[i], e.name); break;
            case Op::SetText:
            case Op::SetBytes: made = setTextIn(doc, parts[i], e.name, e.text, e.op == Op::SetBytes); break;
            }
            if (made == Change::Made) {
                std::optional<std::size_t>& first = e.op == Op::DeleteValue ? firstRemoval : firstChange;
                if (!first)
                    first = i;
            }
        }
        return firstChange || firstRemoval ? Change::Made : Change::None;
    });
    if (written)
        return {};
    // Where the edits one by one would have failed first.
    return {firstChange ? firstChange : firstRemoval ? firstRemoval : firstWrite ? firstWrite : std::size_t{0}};
}

} // namespace zor
