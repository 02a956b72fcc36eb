#include "platform/windows/RunKeyAutostart.h"
#include "tests/platform/windows/RegistryTools.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

const std::wstring RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::filesystem::path Exe = L"C:\\Program Files\\Зорянка\\zoryanka.exe";

std::string u16z(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

void removeQuill()
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKey.c_str(), 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
        RegDeleteValueW(h, L"Quill");
        RegCloseKey(h);
    }
}

class RunKeyAutostartTest : public testing::Test {
protected:
    void SetUp() override { removeQuill(); }
    void TearDown() override
    {
        removeQuill();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, RunKey.c_str(), L"OtherProgram");
    }
    RunKeyAutostart autostart{Exe};
};

TEST_F(RunKeyAutostartTest, EnableWritesTheQuotedPathThatRegQueryShows)
{
    EXPECT_FALSE(autostart.isEnabled());
    ASSERT_TRUE(autostart.prepare());
    ASSERT_TRUE(autostart.enable(Exe));
    const std::optional<RawValue> raw = rawValue(RunKey, L"Quill");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, DWORD{REG_SZ});
    EXPECT_EQ(raw->text, std::wstring(L"\"C:\\Program Files\\") + wideOf("Зорянка") + L"\\zoryanka.exe\"" + L'\0');
    EXPECT_TRUE(autostart.isEnabled());

    const ToolRun run = runTool(L"reg.exe query HKCU\\" + RunKey + L" /v Quill");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("Quill    REG_SZ    \"C:\\Program Files\\Зорянка\\zoryanka.exe\""), std::string::npos)
        << run.output;
}

TEST_F(RunKeyAutostartTest, OnOnlyWhenTheValueNamesThisExecutable)
{
    const struct {
        const char* what;
        DWORD type;
        std::wstring text;
        bool on;
    } cases[] = {
        {"quoted", REG_SZ, L"\"" + Exe.wstring() + L"\"", true},
        {"bare, as the old entry was", REG_SZ, Exe.wstring(), true},
        {"in other letter case", REG_SZ, L"\"C:\\PROGRAM FILES\\" + wideOf("ЗОРЯНКА") + L"\\ZorYanka.EXE\"", true},
        {"with an argument", REG_SZ, L" \"" + Exe.wstring() + L"\" /tray", true},
        {"expandable", REG_EXPAND_SZ, L"\"" + Exe.wstring() + L"\"", true},
        {"another copy", REG_SZ, L"\"C:\\Old\\zoryanka.exe\"", false},
        {"a folder above it", REG_SZ, L"\"C:\\Program Files\\\"", false},
        {"empty", REG_SZ, L"", false},
    };
    for (const auto& c : cases) {
        putRaw(RunKey, L"Quill", c.type, u16z(c.text));
        EXPECT_EQ(autostart.isEnabled(), c.on) << c.what;
    }
    putRaw(RunKey, L"Quill", REG_DWORD, std::string(4, '\0'));
    EXPECT_FALSE(autostart.isEnabled());
}

TEST_F(RunKeyAutostartTest, DisableRemovesOnlyQuillAndAMissingOneIsNoError)
{
    putRaw(RunKey, L"OtherProgram", REG_SZ, u16z(L"C:\\other.exe"));
    ASSERT_TRUE(autostart.enable(Exe));
    autostart.disable();
    EXPECT_FALSE(rawValue(RunKey, L"Quill"));
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_EQ(rawValue(RunKey, L"OtherProgram")->text, std::wstring(L"C:\\other.exe") + L'\0');
    autostart.disable();
    EXPECT_FALSE(rawValue(RunKey, L"Quill"));
}

} // namespace
