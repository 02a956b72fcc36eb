#include "platform/core/RegFileStore.h"

#include "platform/core/AppError.h"
#include "platform/core/KeyPath.h"
#include "platform/core/TextFile.h"
#include "platform/core/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace zor {

namespace fs = std::filesystem;

namespace {

const std::string Header = "Windows Registry Editor Version 5.00";
const std::string Root = "HKEY_CURRENT_USER";

struct Value {
    std::string name; // "" is the key's default value, written @
    StoredValue data;
};

struct Key {
    std::string path; // below the root, "Software\Brisvale"; "" for the root itself
    std::vector<Value> values;
};

// The whole store as the file holds it, keys and values in their order.
struct Document {
    std::vector<Key> keys;

    Key* find(const std::string& path)
    {
        for (Key& k : keys)
            if (keypath::sameName(k.path, path))
                return &k;
        return nullptr;
    }

    // The key, made with its missing parents (each its own key, parents first).
    // New components take the spelling of the existing parents.
    Key& make(const std::vector<std::string>& parts)
    {
        std::string spelled;
        for (const std::string& part : parts) {
            const std::string path = spelled.empty() ? part : spelled + '\\' + part;
            if (const Key* k = find(path)) {
                spelled = k->path;
            } else {
                keys.push_back(Key{path, {}});
                spelled = path;
            }
        }
        if (parts.empty() && !find(std::string()))
            keys.push_back(Key{std::string(), {}});
        return *find(spelled);
    }
};

Value* findValue(Key& key, const std::string& name)
{
    for (Value& v : key.values)
        if (keypath::sameName(v.name, name))
            return &v;
    return nullptr;
}

// ---- UTF-8 <-> UTF-16LE, for the hex(2) and hex(1) forms ----

// The UTF-16LE bytes as UTF-8; one closing zero is dropped. Nothing for an odd
// byte count or a lone surrogate.
std::optional<std::string> utf16ToUtf8(const std::string& bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::vector<char16_t> units;
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                              | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    if (!units.empty() && units.back() == 0)
        units.pop_back();
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return std::nullopt;
            utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            utf8::append(out, u);
        }
    }
    return out;
}

// The text as UTF-16LE bytes with the closing zero. Bytes that are not UTF-8
// (the store never makes such text itself) become U+FFFD.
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

// ---- Reading ----

struct ParseError {
    std::size_t line;
};

std::string trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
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
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string item = trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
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

bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

Document parse(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }

    Document doc;
    bool blank = true;
    for (const std::string& l : lines)
        blank = blank && trim(l).empty();
    if (blank)
        return doc; // an emptied file holds nothing, which is no error
    if (trim(lines[0]) != Header)
        throw ParseError{1};

    Key* key = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t lineNo = i + 1;
        std::string line = trim(lines[i]);
        if (line.empty() || line[0] == ';')
            continue;

        if (line[0] == '[') {
            if (line.back() != ']')
                throw ParseError{lineNo};
            const std::string inner = line.substr(1, line.size() - 2);
            const std::size_t sep = inner.find('\\');
            if (!keypath::sameName(inner.substr(0, sep), Root))
                throw ParseError{lineNo};
            key = &doc.make(keypath::split(sep == std::string::npos ? std::string() : inner.substr(sep + 1)));
            continue;
        }

        if (!key || (line[0] != '"' && line[0] != '@'))
            throw ParseError{lineNo};
        std::size_t pos = 1;
        std::string name;
        if (line[0] == '"') {
            pos = 0;
            const auto quoted = readQuoted(line, pos);
            if (!quoted)
                throw ParseError{lineNo};
            name = *quoted;
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size() || line[pos] != '=')
            throw ParseError{lineNo};
        std::string data = trim(line.substr(pos + 1));

        StoredValue value;
        if (startsWith(data, "\"")) {
            std::size_t p = 0;
            const auto text = readQuoted(data, p);
            if (!text || p != data.size())
                throw ParseError{lineNo};
            value = {ValueType::Text, *text, 0};
        } else if (startsWith(data, "dword:")) {
            const std::string digits = data.substr(6);
            if (digits.empty() || digits.size() > 8)
                throw ParseError{lineNo};
            std::uint32_t n = 0;
            for (const char c : digits) {
                const int d = hexDigit(c);
                if (d < 0)
                    throw ParseError{lineNo};
                n = n * 16 + static_cast<std::uint32_t>(d);
            }
            value = {ValueType::WholeNumber, {}, n};
        } else {
            ValueType type;
            std::size_t colon;
            if (startsWith(data, "hex:"))
                type = ValueType::Binary, colon = 3;
            else if (startsWith(data, "hex(2):"))
                type = ValueType::ExpandText, colon = 6;
            else if (startsWith(data, "hex(1):"))
                type = ValueType::Text, colon = 6;
            else
                throw ParseError{lineNo};
            std::string list = data.substr(colon + 1);
            // Long byte lists go on over lines that end in a backslash.
            while (!list.empty() && list.back() == '\\') {
                list.pop_back();
                if (++i >= lines.size())
                    throw ParseError{lineNo};
                list += trim(lines[i]);
            }
            auto raw = readHexBytes(list);
            if (!raw)
                throw ParseError{lineNo};
            if (type == ValueType::Binary) {
                value = {type, std::move(*raw), 0};
            } else {
                auto text = utf16ToUtf8(*raw);
                if (!text)
                    throw ParseError{lineNo};
                value = {type, std::move(*text), 0};
            }
        }
        // A name given twice keeps its first place and its last data, as an import would.
        if (Value* v = findValue(*key, name))
            v->data = std::move(value);
        else
            key->values.push_back(Value{std::move(name), std::move(value)});
    }
    return doc;
}

// ---- Writing ----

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

std::string format(const Document& doc)
{
    std::string out = Header + "\n\n";
    for (const Key& key : doc.keys) {
        out += '[' + Root + (key.path.empty() ? std::string() : '\\' + key.path) + "]\n";
        for (const Value& v : key.values) {
            out += v.name.empty() ? std::string("@") : quote(v.name);
            out += '=';
            const StoredValue& d = v.data;
            switch (d.type) {
            case ValueType::Text:
                out += fitsOnLine(d.data) ? quote(d.data) : "hex(1):" + hexList(utf8ToUtf16(d.data));
                break;
            case ValueType::ExpandText:
                out += "hex(2):" + hexList(utf8ToUtf16(d.data));
                break;
            case ValueType::Binary:
                out += "hex:" + hexList(d.data);
                break;
            case ValueType::WholeNumber: {
                char digits[9];
                std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(d.number));
                out += "dword:";
                out += digits;
                break;
            }
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

// ---- The file ----

struct Loaded {
    Document doc;
    std::optional<std::string> error; // why the store cannot be read
    bool unparseable = false;         // the file is there but not in the layout
};

Loaded load(const fs::path& file)
{
    Loaded result;
    std::error_code ec;
    if (!fs::exists(file, ec))
        return result;
    const std::string prefix = "Cannot read the settings file " + file.string() + ": ";
    std::string bytes;
    try {
        bytes = readFileBytes(file);
    } catch (const AppError&) {
        result.error = prefix + "it cannot be opened";
        return result;
    }
    try {
        result.doc = parse(bytes);
    } catch (const ParseError& e) {
        result.error = prefix + "line " + std::to_string(e.line) + " is not understood";
        result.unparseable = true;
    }
    return result;
}

Document read(const fs::path& file)
{
    Loaded l = load(file);
    if (l.error)
        throw AppError(*l.error);
    return std::move(l.doc);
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

bool save(const fs::path& file, const Document& doc)
{
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    if (ec)
        return false;
    try {
        writeFileAtomically(file, format(doc));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

enum class Change { Made, None };

// Loads, applies the change and saves when something changed. An unreadable
// file is first moved aside and the change applied to an empty store; the
// write then still reports, so that the user learns where the old file went.
template <typename F>
bool modify(const fs::path& file, F change)
{
    Loaded l = load(file);
    if (l.error) {
        if (!l.unparseable)
            return false;
        const std::optional<fs::path> kept = moveAside(file);
        if (!kept)
            return false;
        l.doc = Document{};
        change(l.doc);
        const bool saved = save(file, l.doc);
        throw AppError(*l.error + "; it was kept as " + kept->string() +
                       (saved ? " and the settings start anew" : " and a new one could not be written"));
    }
    if (change(l.doc) == Change::None)
        return true;
    return save(file, l.doc);
}

// The key's path below the root as the document keeps it: "A\B", "" for the root.
std::string below(const std::vector<std::string>& parts)
{
    const std::string p = keypath::join(parts);
    return p.empty() ? p : p.substr(1);
}

// Key and value names that the line layout can hold.
bool writable(const std::vector<std::string>& parts)
{
    for (const std::string& p : parts)
        if (!fitsOnLine(p))
            return false;
    return true;
}

} // namespace

RegFileStore::RegFileStore(fs::path file) : file_(std::move(file)) {}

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

bool RegFileStore::openKey(const std::string& path, bool create)
{
    const std::vector<std::string> parts = keypath::split(path);
    if (!create) {
        Document doc = read(file_);
        return parts.empty() || doc.find(below(parts));
    }
    if (!writable(parts))
        return false;
    // An existing key needs no write; an unreadable file goes on to the write,
    // which keeps it aside, starts the store anew and reports.
    {
        Loaded l = load(file_);
        if (!l.error && (parts.empty() || l.doc.find(below(parts))))
            return true;
    }
    return modify(file_, [&](Document& doc) {
        const bool had = parts.empty() || doc.find(below(parts));
        doc.make(parts);
        return had ? Change::None : Change::Made;
    });
}

std::vector<std::string> RegFileStore::valueNames(const std::string& path)
{
    Document doc = read(file_);
    std::vector<std::string> names;
    if (const Key* k = doc.find(below(keypath::split(path))))
        for (const Value& v : k->values)
            names.push_back(v.name);
    return names;
}

std::optional<StoredValue> RegFileStore::value(const std::string& path, const std::string& name)
{
    Document doc = read(file_);
    if (Key* k = doc.find(below(keypath::split(path))))
        if (const Value* v = findValue(*k, name))
            return v->data;
    return std::nullopt;
}

bool RegFileStore::setText(const std::string& path, const std::string& name, const std::string& text)
{
    const std::vector<std::string> parts = keypath::split(path);
    if (!writable(parts) || !fitsOnLine(name))
        return false;
    return modify(file_, [&](Document& doc) {
        Key& key = doc.make(parts);
        StoredValue data{ValueType::Text, text, 0};
        if (Value* v = findValue(key, name)) {
            if (v->data.type == ValueType::Text && v->data.data == text)
                return Change::None;
            v->data = std::move(data);
        } else {
            key.values.push_back(Value{name, std::move(data)});
        }
        return Change::Made;
    });
}

void RegFileStore::deleteValue(const std::string& path, const std::string& name)
{
    const std::string key = below(keypath::split(path));
    modify(file_, [&](Document& doc) {
        Key* k = doc.find(key);
        if (!k)
            return Change::None;
        for (auto it = k->values.begin(); it != k->values.end(); ++it)
            if (keypath::sameName(it->name, name)) {
                k->values.erase(it);
                return Change::Made;
            }
        return Change::None;
    });
}

} // namespace zor
