// The settings store's side of the round trip through a real registry editor
// (regedit_roundtrip_test.sh):
//   prepare DIR        lays the starting files in DIR and writes into each what
//                      the program would, leaving the file for the import;
//   compare CASE A B   exits 0 when the key of CASE reads alike from the file
//                      the store wrote (A) and the editor's export of it (B),
//                      with the values the case must hold.

#include "platform/core/Cp1251.h"
#include "platform/core/Utf16.h"
#include "settings/file/RegFileStore.h"

#include "tests/support/TempDir.h"
#include "tests/support/Utf16Bytes.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::settings;
namespace fs = std::filesystem;

namespace {

using test::utf16File;

const std::string Base = "\\Software\\Brisvale\\RoundTrip\\";

struct Case {
    std::string name;  // the file's name and the key below Base
    std::string start; // the file's bytes before the program writes
    std::string text;  // what the program writes as "LastChecked"
};

std::vector<Case> cases()
{
    const std::string lone = "\xED\xA0\x80"; // the code unit D800 alone
    const std::string exportText = "Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\Brisvale\\RoundTrip\\export]\r\n"
                                   "\"Путь\"=\"C:\\\\Мои файлы\"\r\n"
                                   "\"lone\"=\"a"
                                   + lone
                                   + "b\"\r\n"
                                     "\"e\"=hex(2):25,00,14,04,25,00,00,00\r\n"
                                     "\"m\"=hex(7):10,04,00,00,31,04,00,00,00,00\r\n"
                                     "\"d\"=dword:0000001e\r\n";
    const auto regedit4 = [](const std::string& key) {
        return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brisvale\\RoundTrip\\" + key
               + "]\r\n\"w\"=\"\xcf\xf0\xe8\xe2\xe5\xf2\"\r\n\"e\"=hex(2):25,c4,25,00\r\n\"m\"=hex(7):c0,00,e1,00,"
                 "00\r\n";
    };
    return {
        {"export", utf16File(exportText), "Мир"},
        {"regedit4", regedit4("regedit4"), "Мир"},
        {"regedit4wide", regedit4("regedit4wide"), "Мир → Ω"},
        {"own", "", "Мир → Ω"},
    };
}

// What each key must hold after the import, by value name: the text read.
const std::map<std::string, std::map<std::string, std::string>> Wanted = {
    {"export", {{"Путь", "C:\\Мои файлы"}, {"lone", "a\uFFFDb"}, {"e", "%Д%"}, {"LastChecked", "Мир"}}},
    {"regedit4", {{"w", "Привет"}, {"e", "%Д%"}, {"LastChecked", "Мир"}}},
    {"regedit4wide", {{"w", "Привет"}, {"e", "%Д%"}, {"LastChecked", "Мир → Ω"}}},
    {"own", {{"LastChecked", "Мир → Ω"}}},
};

int prepare(const fs::path& dir)
{
    for (const Case& c : cases()) {
        const fs::path file = dir / (c.name + ".reg");
        if (!c.start.empty())
            test::writeAll(file, c.start);
        RegFileStore store(file);
        if (!store.setText(Base + c.name, "LastChecked", c.text)) {
            std::fprintf(stderr, "%s: the store did not write\n", c.name.c_str());
            return 1;
        }
    }
    return 0;
}

// What a value means to the registry: a text as its characters (a lone
// surrogate's form included), other data as bytes; the 8-bit text of a
// REGEDIT4 file's multi-string as the UTF-16LE the registry holds.
std::string describe(const StoredValue& v, bool eightBit)
{
    const bool text = v.type == ValueType::Text || v.type == ValueType::ExpandText;
    const std::string meaning = text ? (eightBit ? v.data : storedBytes(v))
                                : eightBit && v.type == ValueType::Other && v.rawType == 7
                                    ? utf16::fromUtf8(cp1251::toUtf8(v.data))
                                    : v.data;
    std::string out = std::to_string(static_cast<int>(v.type)) + "/" + std::to_string(v.rawType) + "/"
                      + std::to_string(v.number) + " [";
    static constexpr char Digits[] = "0123456789abcdef";
    for (const char ch : meaning) {
        out += Digits[static_cast<unsigned char>(ch) >> 4];
        out += Digits[static_cast<unsigned char>(ch) & 0x0F];
    }
    return out + "]";
}

int compare(const std::string& name, const fs::path& written, const fs::path& exported)
{
    const std::string key = Base + name;
    RegFileStore ours(written);
    RegFileStore theirs(exported);
    int failures = 0;
    const bool eightBit = test::readAll(written).rfind("REGEDIT4", 0) == 0;
    std::map<std::string, std::string> mine;
    for (const std::string& n : ours.valueNames(key))
        mine[n] = describe(*ours.value(key, n), eightBit);
    std::map<std::string, std::string> back;
    for (const std::string& n : theirs.valueNames(key))
        back[n] = describe(*theirs.value(key, n), false);
    if (mine != back) {
        std::fprintf(stderr, "%s: the export differs from what the store wrote\n", name.c_str());
        for (const auto& [n, v] : mine)
            std::fprintf(stderr, "  wrote    %s = %s\n", n.c_str(), v.c_str());
        for (const auto& [n, v] : back)
            std::fprintf(stderr, "  exported %s = %s\n", n.c_str(), v.c_str());
        ++failures;
    }
    for (const auto& [n, text] : Wanted.at(name)) {
        const auto v = theirs.value(key, n);
        if (!v || v->data != text) {
            std::fprintf(stderr, "%s: %s reads [%s], not [%s]\n", name.c_str(), n.c_str(),
                         v ? v->data.c_str() : "(missing)", text.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "prepare")
        return prepare(args[1]);
    if (args.size() == 4 && args[0] == "compare")
        return compare(args[1], args[2], args[3]);
    std::fprintf(stderr, "usage: %s prepare DIR | compare CASE WRITTEN EXPORTED\n", argv[0]);
    return 2;
}
