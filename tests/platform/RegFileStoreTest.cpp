#include "platform/core/RegFileStore.h"

#include "platform/core/AppError.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace zor;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

const std::string App = "\\Software\\Brisvale\\Quillon";
const std::string Head = "Windows Registry Editor Version 5.00\n\n";
const std::string AppSections = "[HKEY_CURRENT_USER\\Software]\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Brisvale]\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\n";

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
};

TEST_F(RegFile, ReadsNeverCreateTheFile)
{
    EXPECT_FALSE(store.openKey(App, false));
    EXPECT_TRUE(store.valueNames(App).empty());
    EXPECT_FALSE(store.value(App, "Color").has_value());
    EXPECT_TRUE(store.openKey("\\", false)); // the root is always there
    store.deleteValue(App, "Color");
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(RegFile, FirstWriteMakesFolderAndFileInTheExportLayout)
{
    ASSERT_TRUE(store.setText(App, "Color", "clBtnHighlight"));
    EXPECT_EQ(text(), Head + AppSections + "\"Color\"=\"clBtnHighlight\"\n\n");
    EXPECT_EQ(store.value(App, "Color")->data, "clBtnHighlight");
    EXPECT_EQ(store.value(App, "Color")->type, ValueType::Text);
    EXPECT_TRUE(store.openKey("\\Software\\Brisvale", false)); // the parents exist as keys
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
}

TEST_F(RegFile, KeysKeepCreationOrderAndFirstSpelling)
{
    ASSERT_TRUE(store.openKey("\\B", true));
    ASSERT_TRUE(store.openKey("A", true));
    ASSERT_TRUE(store.openKey("\\b\\C\\D", true));
    ASSERT_TRUE(store.setText("\\a\\E", "Name", "1"));
    ASSERT_TRUE(store.setText("\\A\\e", "NAME", "2"));
    EXPECT_EQ(text(), Head +
                          "[HKEY_CURRENT_USER\\B]\n\n"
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
    // A hand-made file with CR LF line ends: a write would come out with LF.
    const std::string crlf = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n"
                             "\"days\"=\"7\"\r\n";
    writeFile(crlf);
    EXPECT_TRUE(store.openKey("\\software\\brisvale\\quillon", true));
    EXPECT_TRUE(store.setText(App, "days", "7"));
    EXPECT_EQ(text(), crlf);
    EXPECT_EQ(store.value(App, "DAYS")->data, "7");
    EXPECT_TRUE(store.openKey("\\Software", false)); // a parent without its own section
}

TEST_F(RegFile, EveryValueFormIsReadAndWrittenBackUnchanged)
{
    const std::string values = "\"Path\"=\"C:\\\\Мои \\\"файлы\\\"\"\n"
                               "\"Home\"=hex(2):25,00,14,04,1e,04,1c,04,25,00,2f,00,3d,d8,00,de,00,00\n"
                               "\"days\"=dword:0000001a\n"
                               "\"Blob\"=hex:00,ff,10\n"
                               "\"Empty\"=hex:\n"
                               "@=\"default\"\n";
    writeFile(Head + AppSections + values + "\n");

    EXPECT_EQ(store.valueNames(App), (Strings{"Path", "Home", "days", "Blob", "Empty", ""}));
    struct Expect {
        std::string name;
        ValueType type;
        std::string data;
        std::uint32_t number;
    };
    const Expect expected[] = {
        {"Path", ValueType::Text, "C:\\Мои \"файлы\"", 0},
        {"Home", ValueType::ExpandText, "%ДОМ%/\U0001F600", 0},
        {"days", ValueType::WholeNumber, "", 26},
        {"Blob", ValueType::Binary, std::string("\x00\xff\x10", 3), 0},
        {"Empty", ValueType::Binary, "", 0},
        {"", ValueType::Text, "default", 0},
    };
    for (const Expect& e : expected) {
        const auto v = store.value(App, e.name);
        ASSERT_TRUE(v) << e.name;
        EXPECT_EQ(v->type, e.type) << e.name;
        EXPECT_EQ(v->data, e.data) << e.name;
        EXPECT_EQ(v->number, e.number) << e.name;
    }

    ASSERT_TRUE(store.setText(App, "New", "v"));
    EXPECT_EQ(text(), Head + AppSections + values + "\"New\"=\"v\"\n\n");
}

TEST_F(RegFile, AcceptsCrLfContinuedHexAndLooseSpelling)
{
    writeFile("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
              "; a comment\r\n"
              "[hkey_current_user\\Software\\X]\r\n"
              "\"Long\"=hex:01,02,\\\r\n"
              "  03,04\r\n"
              "\"n\" = dword:ff\r\n"
              "\"t\"=\"a\\b\"\r\n");
    EXPECT_EQ(store.value("\\Software\\X", "Long")->data, "\x01\x02\x03\x04");
    EXPECT_EQ(store.value("\\Software\\X", "n")->number, 255u);
    EXPECT_EQ(store.value("\\Software\\X", "t")->data, "a\\b"); // a lone backslash stays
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
}

TEST_F(RegFile, UnparseableFileIsReportedWithItsLine)
{
    const std::string head = "Windows Registry Editor Version 5.00\n\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n", 1},
        {head + "\"a\"=\"b\"\n", 3}, // a value before any key
        {head + "[HKEY_LOCAL_MACHINE\\Software]\n", 3},
        {head + "[HKEY_CURRENT_USER\\A\n", 3},
        {head + "[HKEY_CURRENT_USER\\A]\ngarbage\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\"y\"=\"open\n", 5},
        {head + "[HKEY_CURRENT_USER\\A]\n\"d\"=dword:xyz\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"d\"=dword:123456789\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"e\"=hex(2):41\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"e\"=hex(2):00,d8,00,00\n", 4}, // a lone surrogate
        {head + "[HKEY_CURRENT_USER\\A]\n\"h\"=hex:01,\\\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"h\"=hex:1g\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"m\"=hex(7):41,00,00,00\n", 4},
        {head + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\" trailing\n", 4},
    };
    for (const Case& c : cases) {
        writeFile(c.text);
        const std::string message =
            "Cannot read the settings file " + file.string() + ": line " + std::to_string(c.line) + " is not understood";
        const std::function<void()> reads[] = {
            [&] { store.openKey("\\A", false); },
            [&] { store.valueNames("\\A"); },
            [&] { store.value("\\A", "x"); },
        };
        for (const auto& read : reads) {
            try {
                read();
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const AppError& e) {
                EXPECT_EQ(std::string(e.what()), message);
            }
        }
        EXPECT_EQ(text(), c.text); // reading leaves it alone
    }
}

TEST_F(RegFile, WriteMovesUnreadableFileAsideStartsAnewAndReports)
{
    // Each write keeps the unreadable file, makes its change in a new file
    // and still reports, naming the line and where the old file went.
    const auto expectReport = [&](const std::function<void()>& write, int line, const std::string& kept) {
        try {
            write();
            ADD_FAILURE() << "no report";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot read the settings file " + file.string() + ": line " +
                                                  std::to_string(line) + " is not understood; it was kept as " +
                                                  file.string() + kept + " and the settings start anew");
        }
    };
    const std::string bad1 = "not a settings file\n";
    writeFile(bad1);
    expectReport([&] { store.setText(App, "days", "7"); }, 1, ".unreadable");
    EXPECT_EQ(test::readAll(file.string() + ".unreadable"), bad1);
    EXPECT_EQ(text(), Head + AppSections + "\"days\"=\"7\"\n\n");

    const std::string bad2 = Head + "[HKEY_CURRENT_USER\\A]\nbroken\n";
    writeFile(bad2);
    expectReport([&] { store.openKey("\\A", true); }, 4, ".unreadable.2");
    EXPECT_EQ(test::readAll(file.string() + ".unreadable"), bad1); // never replaced
    EXPECT_EQ(test::readAll(file.string() + ".unreadable.2"), bad2);
    EXPECT_EQ(text(), Head + "[HKEY_CURRENT_USER\\A]\n\n");
    EXPECT_TRUE(store.openKey("\\A", true)); // readable again: no report

    writeFile("third\n");
    expectReport([&] { store.deleteValue(App, "days"); }, 1, ".unreadable.3");
    EXPECT_EQ(test::readAll(file.string() + ".unreadable.3"), "third\n");
    EXPECT_TRUE(store.valueNames(App).empty());
}

TEST_F(RegFile, WriteThatCannotBeMadeReportsFalse)
{
    test::writeAll(dir / "plain", "a file, not a folder");
    RegFileStore blocked(dir / "plain" / "settings.reg");
    EXPECT_FALSE(blocked.setText(App, "days", "7"));
    EXPECT_FALSE(blocked.openKey(App, true));
    blocked.deleteValue(App, "days");
    EXPECT_TRUE(blocked.valueNames(App).empty());
    EXPECT_EQ(test::readAll(dir / "plain"), "a file, not a folder");

    // A folder where the file should be cannot be read.
    fs::create_directories(file);
    EXPECT_THROW(store.valueNames(App), AppError);
    EXPECT_FALSE(store.setText(App, "days", "7"));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(RegFileStorePaths, ConfigFolderFromTheEnvironment)
{
    test::EnvGuard xdg("XDG_CONFIG_HOME");
    test::EnvGuard home("HOME");
    home.set("/home/u");

    struct Case {
        std::optional<std::string> xdg;
        fs::path config;
    };
    const Case cases[] = {
        {"/cfg", "/cfg"},
        {std::nullopt, "/home/u/.config"},
        {"", "/home/u/.config"},
        {"relative/cfg", "/home/u/.config"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            xdg.set(*c.xdg);
        else
            xdg.unset();
        EXPECT_EQ(xdgConfigHome(), c.config);
        EXPECT_EQ(RegFileStore::defaultPath(), c.config / "zoryanka" / "settings.reg");
    }
}

} // namespace
