#include "settings/file/RegFileStore.h"

#include "tests/support/TempDir.h"
#include "tests/support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace zor;
using namespace zor::settings;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Notices = std::vector<StoreNotice>;

namespace {

using test::utf16File;

const std::string App = "\\Software\\Brisvale\\Quillon";
const std::string Head = "Windows Registry Editor Version 5.00\n\n";
const std::string SectionA = "[HKEY_CURRENT_USER\\A]\n";
const std::string AppSections = "[HKEY_CURRENT_USER\\Software]\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Brisvale]\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\n";

struct Expect {
    std::string name;
    ValueType type;
    std::string data;
    std::uint32_t number = 0;
    std::uint32_t rawType = 0;
};

std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (const int b : list)
        out += static_cast<char>(b);
    return out;
}

class RegFile : public testing::Test {
protected:
    test::TempDir dir;
    fs::path file = dir / "zoryanka" / "settings.reg";
    RegFileStore store{file};

    void writeFile(const std::string& text)
    {
        fs::create_directories(file.parent_path());
        test::writeAll(file, text);
    }
    std::string text() const { return test::readAll(file); }

    // Every value of the key as read, checked against the expectation in order.
    void expectValues(RegFileStore& s, const std::string& key, const std::vector<Expect>& expected,
                      const std::string& label)
    {
        Strings names;
        for (const Expect& e : expected)
            names.push_back(e.name);
        EXPECT_EQ(s.valueNames(key), names) << label;
        for (const Expect& e : expected) {
            const auto v = s.value(key, e.name);
            ASSERT_TRUE(v) << label << ": " << e.name;
            EXPECT_EQ(v->type, e.type) << label << ": " << e.name;
            EXPECT_EQ(v->data, e.data) << label << ": " << e.name;
            EXPECT_EQ(v->number, e.number) << label << ": " << e.name;
            EXPECT_EQ(v->rawType, e.rawType) << label << ": " << e.name;
        }
    }
};

TEST_F(RegFile, ReadsAndKeyOpeningsNeverCreateTheFile)
{
    EXPECT_FALSE(store.openKey(App, false));
    EXPECT_TRUE(store.valueNames(App).empty());
    EXPECT_FALSE(store.value(App, "Color").has_value());
    EXPECT_TRUE(store.openKey("\\", false)); // the root is always there
    store.deleteValue(App, "Color");
    // A key opened "creating it" is there for this run, but not written.
    EXPECT_TRUE(store.openKey(App + "\\Dates", true));
    EXPECT_TRUE(store.openKey(App, false));
    EXPECT_TRUE(store.valueNames(App + "\\Dates").empty());
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_FALSE(RegFileStore(file).openKey(App, false));
    EXPECT_TRUE(store.takeNotices().empty());
}

TEST_F(RegFile, FirstWriteMakesFolderAndFileInTheExportLayout)
{
    ASSERT_TRUE(store.openKey(App, true));
    ASSERT_TRUE(store.setText(App, "Color", "clBtnHighlight"));
    EXPECT_EQ(text(), Head + AppSections + "\"Color\"=\"clBtnHighlight\"\n\n");
    EXPECT_EQ(store.value(App, "Color")->data, "clBtnHighlight");
    EXPECT_EQ(store.value(App, "Color")->type, ValueType::Text);
    EXPECT_TRUE(store.openKey("\\Software\\Brisvale", false)); // the parents exist as keys
}

// A settings file that is a link: written (its target) only when the link
// question says yes, and the link stays; no question, no write.
TEST_F(RegFile, ALinkedFileIsWrittenOnlyWhenTheLinkQuestionAgrees)
{
    fs::create_directories(file.parent_path());
    const fs::path target = fs::canonical(dir.path()) / "dotfiles.reg";
    const std::string old = Head + SectionA + "\"x\"=\"1\"\n\n";
    test::writeAll(target, old);
    fs::create_symlink(target, file);

    EXPECT_FALSE(store.setText("\\A", "x", "2"));
    EXPECT_EQ(test::readAll(target), old);

    std::vector<std::pair<fs::path, fs::path>> asked;
    bool agree = false;
    store.setLinkQuestion([&](const fs::path& link, const fs::path& named) {
        asked.emplace_back(link, named);
        return agree;
    });
    EXPECT_FALSE(store.setText("\\A", "x", "3"));
    EXPECT_EQ(test::readAll(target), old);
    agree = true;
    EXPECT_TRUE(store.setText("\\A", "x", "4"));
    EXPECT_EQ(test::readAll(target), Head + SectionA + "\"x\"=\"4\"\n\n");
    EXPECT_TRUE(fs::is_symlink(file));
    const std::pair<fs::path, fs::path> named(file, target);
    EXPECT_EQ(asked, (std::vector{named, named}));
}

TEST_F(RegFile, KeyWithoutValuesReachesTheFileOnlyWhenAskedFor)
{
    ASSERT_TRUE(store.setText(App, "days", "7"));
    const std::string before = text();
    ASSERT_TRUE(store.openKey(App + "\\Dates", true));
    EXPECT_EQ(text(), before);
    ASSERT_TRUE(store.createKey(App + "\\Dates"));
    EXPECT_EQ(text(), before + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\n\n");
    EXPECT_TRUE(RegFileStore(file).openKey(App + "\\dates", false));
    ASSERT_TRUE(store.createKey(App + "\\Dates")); // there already: nothing written
    EXPECT_EQ(text(), before + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\n\n");
}

TEST_F(RegFile, ValuesKeepWrittenOrderAndPlace)
{
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(store.setText(App, "item" + std::to_string(i), "/f" + std::to_string(i)));
    Strings expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back("item" + std::to_string(i));
    EXPECT_EQ(RegFileStore(file).valueNames(App), expected);

    ASSERT_TRUE(store.setText(App, "ITEM3", "/changed")); // an existing value keeps its place and name
    EXPECT_EQ(store.valueNames(App), expected);
    EXPECT_EQ(store.value(App, "item3")->data, "/changed");
    EXPECT_NE(text().find("\"item3\"=\"/changed\"\n\"item4\""), std::string::npos);

    store.deleteValue(App, "Item10");
    expected.erase(expected.begin() + 9);
    EXPECT_EQ(store.valueNames(App), expected);
    EXPECT_FALSE(store.value(App, "item10").has_value());
    EXPECT_EQ(text().find("item10"), std::string::npos);
}

TEST_F(RegFile, KeysKeepCreationOrderAndFirstSpelling)
{
    ASSERT_TRUE(store.createKey("\\B"));
    ASSERT_TRUE(store.createKey("A"));
    ASSERT_TRUE(store.createKey("\\b\\C\\D"));
    ASSERT_TRUE(store.setText("\\a\\E", "Name", "1"));
    ASSERT_TRUE(store.setText("\\A\\e", "NAME", "2"));
    EXPECT_EQ(text(), Head
                          + "[HKEY_CURRENT_USER\\B]\n\n"
                            "[HKEY_CURRENT_USER\\A]\n\n"
                            "[HKEY_CURRENT_USER\\B\\C]\n\n"
                            "[HKEY_CURRENT_USER\\B\\C\\D]\n\n"
                            "[HKEY_CURRENT_USER\\A\\E]\n"
                            "\"Name\"=\"2\"\n\n");
    EXPECT_EQ(store.value("\\A\\E", "name")->data, "2");
    EXPECT_EQ(store.valueNames("a\\e"), Strings{"Name"});
}

TEST_F(RegFile, ExistingKeyOrSameValueWritesNothing)
{
    const std::string crlf = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n"
                             "\"days\"=\"7\"\r\n";
    writeFile(crlf);
    EXPECT_TRUE(store.openKey("\\software\\brisvale\\quillon", true));
    EXPECT_TRUE(store.createKey(App));
    EXPECT_TRUE(store.setText(App, "days", "7"));
    EXPECT_EQ(text(), crlf);
    EXPECT_EQ(store.value(App, "DAYS")->data, "7");
    EXPECT_TRUE(store.openKey("\\Software", false)); // a parent without its own section

    // A write keeps the file's CR LF line ends.
    ASSERT_TRUE(store.setText(App, "days", "8"));
    EXPECT_EQ(text(), "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n"
                      "\"days\"=\"8\"\r\n");
}

// Each kind of line of the layout: read, and kept byte for byte when a new
// value is written into the same key (it goes after the key's last value).
TEST_F(RegFile, EveryLegalLineIsReadAndKeptOnRewrite)
{
    struct Case {
        const char* label;
        std::string lines; // the lines of section A
        std::vector<Expect> values;
    };
    const Case cases[] = {
        {"quoted text",
         "\"Path\"=\"C:\\\\Мои \\\"файлы\\\" a\\b\"\n",
         {{"Path", ValueType::Text, "C:\\Мои \"файлы\" a\\b"}}},
        {"default value", "@=\"default\"\n", {{"", ValueType::Text, "default"}}},
        {"dword",
         "\"days\"=dword:0000001a\n\"n\" = dword:ff\n",
         {{"days", ValueType::WholeNumber, "", 26}, {"n", ValueType::WholeNumber, "", 255}}},
        {"binary",
         "\"Blob\"=hex:00,ff,10\n\"Empty\"=hex:\n",
         {{"Blob", ValueType::Binary, bytes({0, 0xff, 0x10})}, {"Empty", ValueType::Binary, ""}}},
        {"hex(1) and hex(2) in UTF-16LE",
         "\"T\"=hex(1):41,00,0d,00,0a,00,42,00,00,00\n"
         "\"Home\"=hex(2):25,00,14,04,1e,04,1c,04,25,00,2f,00,3d,d8,00,de,00,00\n",
         {{"T", ValueType::Text, "A\r\nB"}, {"Home", ValueType::ExpandText, "%ДОМ%/\U0001F600"}}},
        {"hex(4) little-endian number",
         "\"d\"=hex(4):1e,00,00,00\n\"odd\"=hex(4):1e,00\n",
         {{"d", ValueType::WholeNumber, "", 30}, {"odd", ValueType::Other, bytes({0x1e, 0}), 0, 4}}},
        {"multi-string hex(7)",
         "\"m\"=hex(7):41,00,00,00,42,00,00,00,00,00\n",
         {{"m", ValueType::Other, bytes({0x41, 0, 0, 0, 0x42, 0, 0, 0, 0, 0}), 0, 7}}},
        {"64-bit hex(b)",
         "\"q\"=hex(b):01,02,00,00,00,00,00,80\n",
         {{"q", ValueType::Other, bytes({1, 2, 0, 0, 0, 0, 0, 0x80}), 0, 0xb}}},
        {"none hex(0)",
         "\"z\"=hex(0):\n\"z1\"=hex(0):ab\n",
         {{"z", ValueType::Other, "", 0, 0}, {"z1", ValueType::Other, bytes({0xab}), 0, 0}}},
        {"continued over lines",
         "\"long\"=hex(7):41,00,\\\n  42,00,\\\n  00,00\n\"after\"=\"x\"\n",
         {{"long", ValueType::Other, bytes({0x41, 0, 0x42, 0, 0, 0}), 0, 7}, {"after", ValueType::Text, "x"}}},
        {"value removal", "\"x\"=\"1\"\n\"y\"=\"2\"\n\"x\"=-\n\"gone\"=-\n", {{"y", ValueType::Text, "2"}}},
        {"value set again",
         "\"x\"=\"1\"\n\"y\"=\"2\"\n\"X\"=\"3\"\n",
         {{"x", ValueType::Text, "3"}, {"y", ValueType::Text, "2"}}},
        {"comments and blank lines",
         "; first\n\"a\"=\"1\"\n\n;; between\n  ; indented\n\"b\"=\"2\"\n",
         {{"a", ValueType::Text, "1"}, {"b", ValueType::Text, "2"}}},
        {"key removal",
         "\"a\"=\"1\"\n[HKEY_CURRENT_USER\\A\\B]\n\"in\"=\"1\"\n[-HKEY_CURRENT_USER\\A\\B]\n\"lost\"=\"1\"\n"
         "[HKEY_CURRENT_USER\\A]\n\"b\"=\"2\"\n",
         {{"a", ValueType::Text, "1"}, {"b", ValueType::Text, "2"}}},
        {"another root",
         "\"a\"=\"1\"\n[HKEY_LOCAL_MACHINE\\A]\n\"m\"=\"1\"\n[HKEY_CURRENT_USER\\A]\n\"b\"=\"2\"\n",
         {{"a", ValueType::Text, "1"}, {"b", ValueType::Text, "2"}}},
        {"Windows-1251 text",
         "\"w\"=\"\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0\"\n\"\xc8\xec\xff\"=\"utf-8 \xd0\x94\"\n",
         {{"w", ValueType::Text, "Привет, мир"}, {"Имя", ValueType::Text, "utf-8 Д"}}},
        {"a CR inside quotes", "\"cr\"=\"a\rb\"\n", {{"cr", ValueType::Text, "a\rb"}}},
    };
    for (const Case& c : cases) {
        const std::string rest = "\n[HKEY_CURRENT_USER\\Z]\n\"z\"=\"1\"\n";
        writeFile(Head + SectionA + c.lines + rest);
        RegFileStore s(file);
        expectValues(s, "\\A", c.values, c.label);
        EXPECT_FALSE(s.openKey("\\A\\B", false)) << c.label;
        EXPECT_TRUE(s.takeNotices().empty()) << c.label;

        ASSERT_TRUE(s.setText("\\A", "new", "v")) << c.label;
        EXPECT_EQ(text(), Head + SectionA + c.lines + "\"new\"=\"v\"\n" + rest) << c.label;
        std::vector<Expect> withNew = c.values;
        withNew.push_back({"new", ValueType::Text, "v"});
        RegFileStore again(file);
        expectValues(again, "\\A", withNew, c.label);
        EXPECT_EQ(again.value("\\Z", "z")->data, "1") << c.label;
    }
}

TEST_F(RegFile, WritingOneValueLeavesEveryOtherLineAsItWas)
{
    const std::string before = "; kept by hand\n\"cr\"=\"a\rb\"\n\"w\"=\"\xe0\xe1\"\n\"days\"=\"7\"\n"
                               "\"m\"=hex(7):41,00,00,00,00,00\n\"sp\" = \"x\"\n";
    writeFile(Head + SectionA + before);
    ASSERT_TRUE(store.setText("\\A", "DAYS", "30"));
    ASSERT_TRUE(store.setText("\\A", "sp", "y"));
    EXPECT_EQ(text(), Head + SectionA
                          + "; kept by hand\n\"cr\"=\"a\rb\"\n\"w\"=\"\xe0\xe1\"\n\"days\"=\"30\"\n"
                            "\"m\"=hex(7):41,00,00,00,00,00\n\"sp\" = \"y\"\n");
    EXPECT_EQ(store.value("\\A", "w")->data, "аб");
    EXPECT_EQ(store.value("\\A", "cr")->data, "a\rb");

    // Text that a line cannot hold goes as hex(1); removing a value takes every line that set it.
    writeFile(Head + SectionA + "\"x\"=\"1\"\n\"y\"=\"2\"\n\"x\"=\"3\"\n");
    ASSERT_TRUE(store.setText("\\A", "y", "two\nlines"));
    EXPECT_EQ(
        text(),
        Head + SectionA
            + "\"x\"=\"1\"\n\"y\"=hex(1):74,00,77,00,6f,00,0a,00,6c,00,69,00,6e,00,65,00,73,00,00,00\n\"x\"=\"3\"\n");
    store.deleteValue("\\A", "X");
    EXPECT_EQ(text(), Head + SectionA + "\"y\"=hex(1):74,00,77,00,6f,00,0a,00,6c,00,69,00,6e,00,65,00,73,00,00,00\n");
    EXPECT_EQ(RegFileStore(file).value("\\A", "y")->data, "two\nlines");
}

TEST_F(RegFile, LineWhoseTextEndsInACarriageReturnStaysAsItWasInAFileOfLineFeeds)
{
    // CR CR LF: the text of the line ends in CR, so the dword is not understood.
    writeFile(Head + SectionA + "\"n\"=dword:00000014\r\r\n\"days\"=\"7\"\n");
    EXPECT_FALSE(store.value("\\A", "n").has_value());
    ASSERT_TRUE(store.setText("\\A", "days", "30"));
    EXPECT_EQ(text(), Head + SectionA + "\"n\"=dword:00000014\r\r\n\"days\"=\"30\"\n");
    EXPECT_FALSE(RegFileStore(file).value("\\A", "n").has_value());
}

TEST_F(RegFile, ValuesAfterAKeyRemovalGoIntoANewSection)
{
    writeFile(Head + SectionA + "\"a\"=\"1\"\n\n[-HKEY_CURRENT_USER\\A]\n; the end\n");
    EXPECT_FALSE(store.openKey("\\A", false));
    ASSERT_TRUE(store.setText("\\A", "b", "2"));
    EXPECT_EQ(text(),
              Head + SectionA + "\"a\"=\"1\"\n\n[-HKEY_CURRENT_USER\\A]\n; the end\n\n" + SectionA + "\"b\"=\"2\"\n\n");
    EXPECT_EQ(RegFileStore(file).valueNames("\\A"), Strings{"b"});
}

TEST_F(RegFile, TextWithLineEndsOrNulSurvives)
{
    const std::string multi = "line 1\r\nстрока 2\n";
    const std::string withNul("/a.txt\0rest", 11);
    ASSERT_TRUE(store.setText(App, "multi", multi));
    ASSERT_TRUE(store.setText(App, "nul", withNul));
    ASSERT_TRUE(store.setText(App, "after", "x"));
    RegFileStore again(file);
    EXPECT_EQ(again.value(App, "multi")->data, multi);
    EXPECT_EQ(again.value(App, "multi")->type, ValueType::Text);
    EXPECT_EQ(again.value(App, "nul")->data, withNul);
    EXPECT_EQ(again.valueNames(App), (Strings{"multi", "nul", "after"}));
    EXPECT_FALSE(store.setText(App, "bad\nname", "x")); // the layout cannot hold it
    EXPECT_FALSE(store.setText(App, "bad", "\xff not UTF-8"));
}

// A line that is not of the layout loses only itself: the values around it
// are read, it stays as it is on rewrite, and its number is told once.
TEST_F(RegFile, IllegalLineSpoilsOnlyItself)
{
    struct Case {
        std::string line;
        std::vector<std::size_t> reported; // the line numbers told
    };
    const Case cases[] = {
        {"garbage", {5}},         {"\"y\"=\"open", {5}},          {"\"x\"=\"1\" trailing", {5}},
        {"\"d\"=dword:xyz", {5}}, {"\"d\"=dword:123456789", {5}}, {"\"h\"=hex:1g", {5}},
        {"\"e\"=hex(2):41", {5}}, {"\"t\"=hex(zz):00", {5}},      {"[HKEY_CURRENT_USER\\A", {5}},
        {"[SOMEWHERE\\A]", {5}},  {"\"h\"=hex:01,\\", {5}}, // its continuation is the next value, which is read
    };
    for (const Case& c : cases) {
        const std::string original = Head + SectionA + "\"before\"=\"1\"\n" + c.line + "\n\"after\"=\"2\"\n";
        writeFile(original);
        RegFileStore s(file);
        expectValues(s, "\\A", {{"before", ValueType::Text, "1"}, {"after", ValueType::Text, "2"}}, c.line);
        const Notices notices = s.takeNotices();
        ASSERT_EQ(notices.size(), 1u) << c.line;
        EXPECT_EQ(notices[0], (StoreNotice{StoreNotice::Kind::LinesNotUnderstood, file.string(), c.reported, {}}))
            << c.line;
        EXPECT_EQ(text(), original) << c.line; // reading leaves it alone

        // Read again after the file changed on disk, and rewritten: never told again.
        writeFile(original + "\"more\"=\"3\"\n");
        EXPECT_EQ(s.value("\\A", "more")->data, "3") << c.line;
        ASSERT_TRUE(s.setText("\\A", "after", "4")) << c.line;
        EXPECT_EQ(text(), Head + SectionA + "\"before\"=\"1\"\n" + c.line + "\n\"after\"=\"4\"\n\"more\"=\"3\"\n")
            << c.line;
        EXPECT_EQ(s.value("\\A", "before")->data, "1") << c.line;
        EXPECT_TRUE(s.takeNotices().empty()) << c.line;
    }
}

TEST_F(RegFile, SeveralIllegalLinesAndAMissingHeaderAreToldTogether)
{
    writeFile("[HKEY_CURRENT_USER\\A]\n\"v\"=\"1\"\nbad one\n\"w\"=\"2\"\nbad two\n");
    int calls = 0;
    store.setNoticeListener([&] { ++calls; });
    EXPECT_EQ(store.value("\\A", "w")->data, "2");
    EXPECT_EQ(calls, 1); // once for the notices that arrived together
    const Notices notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], (StoreNotice{StoreNotice::Kind::LinesNotUnderstood, file.string(), {3, 5}, {}}));
    EXPECT_EQ(notices[1], (StoreNotice{StoreNotice::Kind::HeaderMissing, file.string(), {}, {}}));

    // The first write puts the header in front and keeps the rest.
    ASSERT_TRUE(store.setText("\\A", "x", "3"));
    EXPECT_EQ(text(), Head + "[HKEY_CURRENT_USER\\A]\n\"v\"=\"1\"\nbad one\n\"w\"=\"2\"\n\"x\"=\"3\"\nbad two\n");
    EXPECT_TRUE(store.takeNotices().empty());
    EXPECT_EQ(calls, 1);
}

// Every file comes back in the encoding it came in, so that a registry editor
// imports it as it was: an export in UTF-16LE with its mark and CR LF, a
// REGEDIT4 file in Windows-1251 (until it must hold a character that code
// page lacks), a file of the program's own in UTF-8. The expandable and
// multi-string values keep their meaning whatever the file becomes.
TEST_F(RegFile, FileComesBackInTheEncodingItCameIn)
{
    struct Case {
        const char* label;
        std::optional<std::string> file; // nothing: no file yet
        std::string text;                // written as "new" into A
        std::vector<Expect> values;      // A's values read afresh after the write
        std::string afterWrite;
        bool toldRewritten = false;
    };
    const std::string exportText = "Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\A]\r\n"
                                   "\"Путь\"=\"C:\\\\Мои\"\r\n"
                                   "\"e\"=hex(2):25,00,14,04,25,00,00,00\r\n"
                                   "\"m\"=hex(7):10,04,00,00,31,04,00,00,00,00\r\n";
    const std::vector<Expect> exportValues = {
        {"Путь", ValueType::Text, "C:\\Мои"},
        {"e", ValueType::ExpandText, "%Д%"},
        {"m", ValueType::Other, bytes({0x10, 0x04, 0, 0, 0x31, 0x04, 0, 0, 0, 0}), 0, 7},
    };
    // "При", "%Д%", the multi-string "А", "б", and bytes that are no text.
    const std::string regedit4 = "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"w\"=\"\xcf\xf0\xe8\"\n"
                                 "\"e\"=hex(2):25,c4,25,00\n\"m\"=hex(7):c0,00,e1,00,00\n\"b\"=hex:c4,00\n";
    const std::vector<Expect> regedit4Values = {
        {"w", ValueType::Text, "При"},
        {"e", ValueType::ExpandText, "%Д%"},
        {"m", ValueType::Other, bytes({0xc0, 0, 0xe1, 0, 0}), 0, 7},
        {"b", ValueType::Binary, bytes({0xc4, 0})},
    };
    const auto with = [](std::vector<Expect> values, const std::string& text) {
        values.push_back({"new", ValueType::Text, text});
        return values;
    };
    const Case cases[] = {
        {"UTF-16LE export", utf16File(exportText), "Мир", with(exportValues, "Мир"),
         utf16File(exportText + "\"new\"=\"Мир\"\r\n")},
        {"UTF-16LE export, a character outside Windows-1251", utf16File(exportText), "→ \U0001F600",
         with(exportValues, "→ \U0001F600"), utf16File(exportText + "\"new\"=\"→ \U0001F600\"\r\n")},
        {"REGEDIT4 with Cyrillic", regedit4, "Мир", with(regedit4Values, "Мир"),
         regedit4 + "\"new\"=\"\xcc\xe8\xf0\"\n"},
        {"REGEDIT4 given a character outside Windows-1251",
         regedit4,
         "Мир →",
         {{"w", ValueType::Text, "При"},
          {"e", ValueType::ExpandText, "%Д%"},
          {"m", ValueType::Other, bytes({0x10, 0x04, 0, 0, 0x31, 0x04, 0, 0, 0, 0}), 0, 7},
          {"b", ValueType::Binary, bytes({0xc4, 0})},
          {"new", ValueType::Text, "Мир →"}},
         utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"w\"=\"При\"\r\n"
                   "\"e\"=hex(2):25,00,14,04,25,00,00,00\r\n\"m\"=hex(7):10,04,00,00,31,04,00,00,00,00\r\n"
                   "\"b\"=hex:c4,00\r\n\"new\"=\"Мир →\"\r\n"),
         true},
        {"UTF-8 made by the program",
         std::nullopt,
         "Мир →",
         {{"new", ValueType::Text, "Мир →"}},
         Head + SectionA + "\"new\"=\"Мир →\"\n\n"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + Head + SectionA,
         "Мир",
         {{"new", ValueType::Text, "Мир"}},
         "\xEF\xBB\xBF" + Head + SectionA + "\"new\"=\"Мир\"\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "zoryanka");
        if (c.file)
            writeFile(*c.file);
        RegFileStore s(file);
        ASSERT_TRUE(s.setText("\\A", "new", c.text)) << c.label;
        EXPECT_EQ(text(), c.afterWrite) << c.label;
        RegFileStore again(file);
        expectValues(again, "\\A", c.values, c.label);
        const Notices told = s.takeNotices();
        if (c.toldRewritten)
            EXPECT_EQ(told, (Notices{{StoreNotice::Kind::RewrittenInUtf16, file.string(), {}, {}}})) << c.label;
        else
            EXPECT_TRUE(told.empty()) << c.label;

        // Written again: the same encoding, nothing more to tell.
        ASSERT_TRUE(s.setText("\\A", "more", "Ещё")) << c.label;
        EXPECT_EQ(RegFileStore(file).value("\\A", "more")->data, "Ещё") << c.label;
        EXPECT_EQ(text().substr(0, 2) == "\xFF\xFE", c.afterWrite.substr(0, 2) == "\xFF\xFE") << c.label;
        EXPECT_TRUE(s.takeNotices().empty()) << c.label;
    }
}

TEST_F(RegFile, Regedit4KeepsItsCodePageForKeysNamesAndTextOnSeveralLines)
{
    writeFile("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n");
    // A text that a line cannot hold goes in 8-bit hex(1).
    ASSERT_TRUE(store.setText("\\A", "t", "a\nб"));
    ASSERT_TRUE(store.setText("\\A\\Ключ", "Имя", "Да"));
    EXPECT_EQ(text(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"t\"=hex(1):61,0a,e1,00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\A\\\xca\xeb\xfe\xf7]\r\n\"\xc8\xec\xff\"=\"\xc4\xe0\"\r\n\r\n");
    RegFileStore again(file);
    EXPECT_EQ(again.value("\\A", "t")->data, "a\nб");
    EXPECT_EQ(again.value("\\A\\Ключ", "Имя")->data, "Да");
    // The same text given as its bytes, as the lists of event files write it back: nothing changes.
    const std::string before = text();
    ASSERT_TRUE(store.apply(StoreBatch().setBytes("\\A\\Ключ", "Имя", "Да")).ok());
    EXPECT_EQ(text(), before);
    // A key name outside the code page makes the file a version-5 one, told once.
    ASSERT_TRUE(store.createKey("\\A\\Ω"));
    const std::string now = text();
    ASSERT_EQ(now.substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(RegFileStore(file).openKey("\\A\\Ω", false));
    EXPECT_EQ(RegFileStore(file).value("\\A\\Ключ", "Имя")->data, "Да");
    EXPECT_EQ(store.takeNotices(), (Notices{{StoreNotice::Kind::RewrittenInUtf16, file.string(), {}, {}}}));
}

// A lone surrogate, which UTF-8 cannot hold, reads as U+FFFD with its form
// kept in bytes; the file keeps the code unit while the value is not changed.
TEST_F(RegFile, LoneSurrogateOfAUtf16FileRoundTrips)
{
    const std::string lone = "\xED\xA0\x80"; // the form of the code unit D800
    const std::string original = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"
                                 "\"s\"=\"a"
                                 + lone
                                 + "b\"\r\n"
                                   "\"e\"=hex(2):00,d8,41,00,00,00\r\n";
    writeFile(utf16File(original));
    {
        const std::string raw = text();
        ASSERT_NE(raw.find(std::string("a\0\x00\xD8"
                                       "b\0",
                                       6)),
                  std::string::npos); // the fixture has the unit
    }
    const auto s = store.value("\\A", "s");
    ASSERT_TRUE(s && s->bytes);
    EXPECT_EQ(s->data, "a\uFFFDb");
    EXPECT_EQ(*s->bytes, "a" + lone + "b");
    const auto e = store.value("\\A", "e");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, ValueType::ExpandText);
    EXPECT_EQ(e->data, "\uFFFDA");
    EXPECT_TRUE(store.takeNotices().empty());

    // Its bytes or its text written back change nothing; another value leaves it alone.
    ASSERT_TRUE(store.apply(StoreBatch().setBytes("\\A", "s", *s->bytes)).ok());
    ASSERT_TRUE(store.setText("\\A", "s", s->data));
    EXPECT_EQ(text(), utf16File(original));
    ASSERT_TRUE(store.setText("\\A", "new", "v"));
    EXPECT_EQ(text(), utf16File(original + "\"new\"=\"v\"\r\n"));
    // Written as bytes under a new name, the code unit goes into the file.
    ASSERT_TRUE(store.apply(StoreBatch().setBytes("\\A", "copy", *s->bytes)).ok());
    EXPECT_EQ(text(), utf16File(original + "\"new\"=\"v\"\r\n\"copy\"=\"a" + lone + "b\"\r\n"));
    EXPECT_EQ(*RegFileStore(file).value("\\A", "copy")->bytes, "a" + lone + "b");
}

// A file that is no text reads as empty without stopping anything; it is
// moved aside only by the first write, and that is told with the place.
TEST_F(RegFile, FileThatIsNoTextIsKeptAsideAtTheFirstWrite)
{
    const std::string binary = bytes({0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d});
    writeFile(binary);
    const fs::path kept = file.string() + ".unreadable";

    EXPECT_TRUE(store.valueNames(App).empty());
    EXPECT_FALSE(store.value(App, "days"));
    EXPECT_TRUE(store.openKey(App, true));
    store.deleteValue(App, "days");
    Notices notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (StoreNotice{StoreNotice::Kind::FileNotText, file.string(), {}, {}}));
    EXPECT_EQ(text(), binary);
    EXPECT_FALSE(fs::exists(kept));

    ASSERT_TRUE(store.setText(App, "days", "7"));
    EXPECT_EQ(test::readAll(kept), binary);
    EXPECT_EQ(text(), Head + AppSections + "\"days\"=\"7\"\n\n");
    notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (StoreNotice{StoreNotice::Kind::MovedAside, file.string(), {}, kept.string()}));

    ASSERT_TRUE(store.setText(App, "Color", "clRed")); // readable again: nothing more is moved
    EXPECT_EQ(test::listDir(file.parent_path()), (Strings{"settings.reg", "settings.reg.unreadable"}));

    // An earlier kept file is never replaced; UTF-16 without its mark is no text either.
    const std::string second = std::string("W\0i\0n\0", 6);
    writeFile(second);
    ASSERT_TRUE(store.setText(App, "days", "8"));
    EXPECT_EQ(test::readAll(kept), binary);
    EXPECT_EQ(test::readAll(file.string() + ".unreadable.2"), second);
    EXPECT_EQ(store.valueNames(App), Strings{"days"});
}

// A key nested deeper than any file may nest one makes the file unreadable
// as a whole, as one that is no text: read as empty, told with its line,
// moved aside at the first write. A write never nests a key that deep.
TEST_F(RegFile, FileNestingAKeyTooDeepIsKeptAsideAtTheFirstWrite)
{
    std::string deep = "[HKEY_CURRENT_USER";
    for (int i = 0; i < 40'000; ++i)
        deep += "\\a";
    const std::string original = Head + AppSections + "\"days\"=\"7\"\n" + deep + "]\n";
    writeFile(original);
    const fs::path kept = file.string() + ".unreadable";

    EXPECT_TRUE(store.valueNames(App).empty());
    EXPECT_FALSE(store.value(App, "days"));
    EXPECT_EQ(store.takeNotices(), (Notices{{StoreNotice::Kind::FileTooDeep, file.string(), {9}, {}}}));
    EXPECT_FALSE(store.openKey("\\x" + deep.substr(18), true));
    EXPECT_TRUE(store.takeNotices().empty());
    EXPECT_EQ(text(), original);

    ASSERT_TRUE(store.setText(App, "days", "9"));
    EXPECT_EQ(test::readAll(kept), original);
    EXPECT_EQ(text(), Head + AppSections + "\"days\"=\"9\"\n\n");
    EXPECT_EQ(store.takeNotices(), (Notices{{StoreNotice::Kind::MovedAside, file.string(), {}, kept.string()}}));
}

// A file longer than a whole-file read takes in is told as too large, not
// read, and never written over.
TEST_F(RegFile, FileTooLargeIsToldAsSuchAndNeverWritten)
{
    writeFile(Head);
    fs::resize_file(file, 100u << 20); // sparse: costs no disk
    EXPECT_TRUE(store.valueNames(App).empty());
    EXPECT_FALSE(store.setText(App, "days", "7"));
    EXPECT_EQ(store.takeNotices(), (Notices{{StoreNotice::Kind::FileTooLarge, file.string(), {}, {}}}));
    EXPECT_EQ(fs::file_size(file), 100u << 20);
    EXPECT_EQ(test::listDir(file.parent_path()), Strings{"settings.reg"});
}

TEST_F(RegFile, ChangedFileIsReadAgain)
{
    writeFile(Head + SectionA + "\"v\"=\"1\"\n");
    EXPECT_EQ(store.value("\\A", "v")->data, "1");
    // The same size, written in place: the modification time tells.
    writeFile(Head + SectionA + "\"v\"=\"2\"\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(store.value("\\A", "v")->data, "2");
    fs::remove(file);
    EXPECT_FALSE(store.value("\\A", "v"));
    EXPECT_FALSE(store.openKey("\\A", false));
}

TEST_F(RegFile, WriteThatCannotBeMadeReportsFalse)
{
    test::writeAll(dir / "plain", "a file, not a folder");
    RegFileStore blocked(dir / "plain" / "settings.reg");
    EXPECT_FALSE(blocked.setText(App, "days", "7"));
    EXPECT_FALSE(blocked.openKey(App, true));
    EXPECT_FALSE(blocked.createKey(App));
    blocked.deleteValue(App, "days");
    EXPECT_TRUE(blocked.valueNames(App).empty());
    EXPECT_EQ(test::readAll(dir / "plain"), "a file, not a folder");

    // A folder where the file should be reads as empty, is told once and never replaced.
    fs::create_directories(file);
    EXPECT_TRUE(store.valueNames(App).empty());
    EXPECT_FALSE(store.value(App, "days"));
    EXPECT_FALSE(store.setText(App, "days", "7"));
    EXPECT_FALSE(store.openKey(App, true));
    const Notices notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (StoreNotice{StoreNotice::Kind::FileUnopenable, file.string(), {}, {}}));
    EXPECT_TRUE(fs::is_directory(file));
}

} // namespace
