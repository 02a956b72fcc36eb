// The settings file store over a file of the fuzzer's bytes: every value of
// every key the file names is read; one text value is written (an existing
// one or a new one, of a key the file has or the program's own); then a
// store that reads the file afresh finds that value with the text written and
// every other value of every key exactly as before, in the same order. A
// file that is no text, or names a key nested deeper than a file may nest
// one, reads as empty and is kept aside unchanged, and every line of a text
// file other than those of the written value stays in the file, in order.

#include "FuzzSupport.h"

#include "platform/core/Cp1251.h"
#include "platform/core/KeyPath.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextFile.h"
#include "platform/core/Utf16.h"
#include "platform/core/Utf8.h"
#include "settings/file/RegFileStore.h"
#include "settings/file/RegLayout.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

using namespace zor;
namespace fs = std::filesystem;

namespace {

struct Value {
    std::string name;
    StoredValue v;
};
bool operator==(const StoredValue& a, const StoredValue& b)
{
    return a.type == b.type && a.data == b.data && a.number == b.number && a.rawType == b.rawType;
}
bool operator==(const Value& a, const Value& b)
{
    return a.name == b.name && a.v == b.v;
}

using Snapshot = std::map<std::string, std::vector<Value>>; // by lower-case key path

std::string trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::vector<std::string> fileLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        // Without its line end and any CR before it: a rewrite gives every
        // line the line end of the file's first line.
        std::string line(bytes.substr(start, end - start));
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The key paths the file's section lines name, with their parents; the
// UTF-16 form is read for its ASCII characters.
std::set<std::string> keysNamed(std::string_view bytes)
{
    std::string text;
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i + 1] == 0 && static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes[i] : '?';
    } else {
        text = bytes;
    }
    std::set<std::string> keys{"", keypath::normal(settings::AppKey), keypath::normal(settings::AppKey + "\\Dates"),
                               keypath::normal(settings::AppKey + "\\Birthdays")};
    for (const std::string& raw : fileLines(text)) {
        const std::string line = trimmed(raw);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']')
            continue;
        std::string inner = line.substr(1, line.size() - 2);
        if (!inner.empty() && inner.front() == '-')
            inner.erase(0, 1);
        const std::size_t sep = inner.find('\\');
        if (!keypath::sameName(inner.substr(0, sep), "HKEY_CURRENT_USER") || sep == std::string::npos)
            continue;
        std::vector<std::string> parts = keypath::split(inner.substr(sep));
        while (!parts.empty()) {
            keys.insert(keypath::join(parts));
            parts.pop_back();
        }
    }
    return keys;
}

// Whether a section line of the file names a key of the store's root deeper
// than reglayout::MaxKeyDepth: each line cut at LF with one CR before it,
// blanks and tabs around it dropped, as a parse reads it.
bool namesKeyTooDeep(std::string_view bytes)
{
    std::string text;
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i + 1] == 0 && static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes[i] : '?';
    } else {
        text = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
    }
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string t = trimmed(line);
        if (t.size() < 2 || t.front() != '[' || t.back() != ']')
            continue;
        std::string_view inner = std::string_view(t).substr(1, t.size() - 2);
        if (!inner.empty() && inner.front() == '-')
            inner.remove_prefix(1);
        const std::size_t sep = inner.find('\\');
        if (sep != std::string_view::npos && keypath::sameName(inner.substr(0, sep), "HKEY_CURRENT_USER")
            && keypath::split(inner.substr(sep)).size() > settings::reglayout::MaxKeyDepth)
            return true;
    }
    return false;
}

Snapshot snapshot(settings::RegFileStore& store, const std::set<std::string>& keys)
{
    Snapshot s;
    for (const std::string& key : keys) {
        std::vector<Value>& values = s[keypath::lower(key)];
        values.clear(); // two spellings of one key read the same
        for (const std::string& name : store.valueNames(key)) {
            const auto v = store.value(key, name);
            ZOR_CHECK(v.has_value());
            values.push_back({name, *v});
        }
    }
    return s;
}

// The value name a line starts with, as the file spells it: "@" is the
// unnamed value; in a quoted name \\ and \" stand for \ and ", and any other
// backslash is itself.
std::optional<std::string> lineName(std::string_view t)
{
    if (!t.empty() && t[0] == '@')
        return std::string();
    if (t.empty() || t[0] != '"')
        return std::nullopt;
    std::string n;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i] == '"')
            return n;
        if (t[i] == '\\' && i + 1 < t.size() && (t[i + 1] == '\\' || t[i + 1] == '"'))
            ++i;
        n += t[i];
    }
    return std::nullopt;
}

bool isUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        if (utf8::next(s, i) == utf8::Invalid && s.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

const char* const Names[] = {"Color", "FontColor", "FontName", "days", "item1", "NoImen", "новое", ""};
const char* const Texts[] = {"clBtnHighlight", "$00FF00FF", "", "Привет, мир", "C:\\path\\\"quoted\"", "two\r\nlines",
                             "tab\there", "20", "→ Ω"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto pick = in.ConsumeIntegral<std::uint8_t>();
    const auto textPick = in.ConsumeIntegral<std::uint8_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const fs::path dir = fuzz::scratchDir() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.reg";
    fuzz::writeBytes(file, bytes);

    const std::set<std::string> keys = keysNamed(bytes);
    const bool tooDeep = namesKeyTooDeep(bytes);
    Snapshot before;
    {
        settings::RegFileStore store(file);
        before = snapshot(store, keys);
    }
    if (tooDeep)
        for (const auto& [k, values] : before)
            ZOR_CHECK(values.empty());

    // The key: one the file names, chosen by the input, or the program's own.
    std::vector<std::string> keyList(keys.begin(), keys.end());
    const std::string key = (pick & 0x80) ? keyList[pick % keyList.size()] : keypath::normal(settings::AppKey);
    const std::vector<Value>& had = before[keypath::lower(key)];
    std::string name = Names[(pick >> 3) % std::size(Names)];
    if ((pick & 0x40) && !had.empty())
        name = had[pick % had.size()].name;
    const std::string text = Texts[textPick % std::size(Texts)];

    bool written = false;
    {
        settings::RegFileStore store(file);
        written = store.setText(key, name, text);
    }
    Snapshot after;
    {
        settings::RegFileStore store(file);
        after = snapshot(store, keys);
    }

    Snapshot want = before;
    // A REGEDIT4 file given a character Windows-1251 lacks became a version-5
    // file in UTF-16LE: its multi-strings' 8-bit text is UTF-16LE now.
    std::string now;
    const bool widened = written && bytes.substr(0, 2) != "\xFF\xFE" && readRegularFile(file, now) &&
                         now.substr(0, 2) == "\xFF\xFE";
    if (widened)
        for (auto& [k, values] : want)
            for (Value& v : values)
                if (v.v.type == ValueType::Other && v.v.rawType == 7)
                    v.v.data = utf16::fromUtf8(utf8::valid(v.v.data) ? v.v.data : cp1251::toUtf8(v.v.data));
    if (written) {
        std::vector<Value>& values = want[keypath::lower(key)];
        bool found = false;
        for (Value& v : values)
            if (keypath::sameName(v.name, name)) {
                v.v = StoredValue{ValueType::Text, text, 0, 0};
                found = true;
            }
        if (!found)
            values.push_back({name, StoredValue{ValueType::Text, text, 0, 0}});
    }
    // A key or value the file names in bytes that are no UTF-8, or with a CR
    // or NUL in the name (which a line cannot hold), or a key nested too deep,
    // is read but not written to.
    const auto oneLine = [](const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; };
    const bool deepKey = keypath::split(key).size() > settings::reglayout::MaxKeyDepth;
    if (!written && !key.empty() && isUtf8(key) && isUtf8(name) && oneLine(key) && oneLine(name) && !deepKey) {
        std::fprintf(stderr, "write refused: [%s] %s\n", key.c_str(), name.c_str());
        ZOR_CHECK(false);
    }
    if (after != want)
        for (const auto& [k, values] : want)
            if (after[k] != values) {
                std::fprintf(stderr, "key %s differs (written %s):\n", k.c_str(), name.c_str());
                for (const Value& v : values)
                    std::fprintf(stderr, "  want %s = [%s] %u\n", v.name.c_str(), v.v.data.c_str(), unsigned(v.v.type));
                for (const Value& v : after[k])
                    std::fprintf(stderr, "  got  %s = [%s] %u\n", v.name.c_str(), v.v.data.c_str(), unsigned(v.v.type));
            }
    ZOR_CHECK(after == want);

    // The file's lines: kept in order but for the written value's own.
    const fs::path aside = dir / "settings.reg.unreadable";
    ZOR_CHECK(!tooDeep || !written || fs::exists(aside, ec));
    if (fs::exists(aside, ec)) {
        std::string kept;
        ZOR_CHECK(readRegularFile(aside, kept) && kept == bytes);
        // Only a NUL, UTF-16 that does not decode or a key nested too deep make a file unreadable.
        ZOR_CHECK(bytes.find('\0') != std::string::npos || bytes.substr(0, 2) == "\xFF\xFE" || tooDeep);
        return 0;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE" || !written || widened)
        return 0;
    ZOR_CHECK(readRegularFile(file, now));
    const std::vector<std::string> oldLines = fileLines(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes);
    const std::vector<std::string> newLines = fileLines(now.substr(0, 3) == "\xEF\xBB\xBF" ? now.substr(3) : now);
    std::size_t j = 0;
    bool continued = false; // the line before was the written value's and ended in '\\'
    for (const std::string& line : oldLines) {
        const std::string t = trimmed(line);
        const auto spelt = lineName(t);
        const bool own = continued || (spelt && (keypath::sameName(*spelt, name) ||
                                                 keypath::sameName(cp1251::toUtf8(*spelt), name)));
        continued = own && !t.empty() && t.back() == '\\';
        if (own)
            continue; // replaced, or kept when an earlier line set the value too
        std::size_t k = j;
        while (k < newLines.size() && newLines[k] != line)
            ++k;
        if (k < newLines.size()) {
            j = k + 1;
            continue;
        }
        // Only a line of the value written may be gone.
        std::fprintf(stderr, "line gone from the file: %s\n(written: %s)\n", line.c_str(), name.c_str());
        ZOR_CHECK(false);
    }
    return 0;
}
