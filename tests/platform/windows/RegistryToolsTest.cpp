// The store against Wine's own registry tools, run as child processes in the
// same prefix: what the store writes they see, what they put the store reads.
#include "tests/platform/windows/RegistryTools.h"
#include "events/core/FileLists.h"
#include "platform/core/StoreLayout.h"
#include "platform/windows/RegistryStore.h"
#include "tests/support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zor;
using namespace zor::test;
using Strings = std::vector<std::string>;

namespace {

const std::string& AppKey = settings::AppKey;
const std::wstring AppKeyArg = L"HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon";

// The line of the tool's listing that shows the value, blanks squeezed.
std::string listedLine(const std::string& output, const std::string& name)
{
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        std::string squeezed;
        for (const char c : line)
            if (c != '\r' && !(c == ' ' && (squeezed.empty() || squeezed.back() == ' ')))
                squeezed += c;
        if (squeezed.rfind(name + ' ', 0) == 0)
            return squeezed;
    }
    return {};
}

std::filesystem::path tempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, dir);
    return std::filesystem::path(dir) / name;
}

class RegistryToolsTest : public testing::Test {
protected:
    void SetUp() override { removeVendorKey(); }
    void TearDown() override { removeVendorKey(); }
    RegistryStore store;
};

TEST_F(RegistryToolsTest, WhatTheStoreWritesRegQueryShows)
{
    StoreBatch save;
    save.setText(AppKey, "FontName", "Зорянка Sans").setText(AppKey, "days", "20").setText(AppKey, "Color", "");
    ASSERT_TRUE(store.apply(save).ok());
    const ToolRun run = runTool(L"reg.exe query " + AppKeyArg);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(listedLine(run.output, "FontName"), "FontName REG_SZ Зорянка Sans");
    EXPECT_EQ(listedLine(run.output, "days"), "days REG_SZ 20");
    EXPECT_EQ(listedLine(run.output, "Color"), "Color REG_SZ ");
}

TEST_F(RegistryToolsTest, WhatRegAddPutsTheStoreReadsAndANumberStaysANumber)
{
    const std::wstring adds[] = {
        L"/v days /t REG_SZ /d 12",
        L"/v FontName /t REG_SZ /d \"Пётр Первый\"",
        L"/v Counter /t REG_DWORD /d 7",
        L"/v Path /t REG_EXPAND_SZ /d C:\\x",
    };
    for (const std::wstring& add : adds) {
        const ToolRun run = runTool(L"reg.exe add " + AppKeyArg + L" " + add + L" /f");
        ASSERT_EQ(run.exitCode, 0u) << run.output;
    }
    EXPECT_EQ(settings::readTextValue(store, AppKey, "days"), "12");
    EXPECT_EQ(settings::readTextValue(store, AppKey, "FontName"), "Пётр Первый");
    EXPECT_EQ(settings::readTextValue(store, AppKey, "Path"), "C:\\x");
    const std::optional<StoredValue> counter = store.value(AppKey, "Counter");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->type, ValueType::WholeNumber);
    EXPECT_EQ(counter->number, 7u);

    StoreBatch save;
    save.setText(AppKey, "days", "30").setText(AppKey, "NoImen", "1");
    ASSERT_TRUE(store.apply(save).ok());
    const ToolRun run = runTool(L"reg.exe query " + AppKeyArg);
    EXPECT_EQ(listedLine(run.output, "Counter"), "Counter REG_DWORD 0x7");
    EXPECT_EQ(listedLine(run.output, "Path"), "Path REG_EXPAND_SZ C:\\x");
    EXPECT_EQ(listedLine(run.output, "days"), "days REG_SZ 30");
}

// A settings export of either version: version 5 in UTF-16LE, which holds
// any character, or REGEDIT4 in the ANSI code page (Windows-1251 here).
struct ImportCase {
    const char* what;
    std::string fileBytes;
    std::string fontName; // what the import gives the store
};

std::string regFileText(const std::string& header, const std::string& fontName)
{
    return header
           + "\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n"
             "\"FontName\"=\""
           + fontName
           + "\"\r\n"
             "\"Counter\"=dword:00000007\r\n\r\n"
             "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n"
             "\"item2\"=\"C:\\\\Данные\\\\b.txt\"\r\n"
             "\"item1\"=\"C:\\\\Данные\\\\a.txt\"\r\n"
             "\"item3\"=\"C:\\\\Данные\\\\c.txt\"\r\n";
}

TEST_F(RegistryToolsTest, ImportedExportReadsRightAndExportsWhatTheStoreWrote)
{
    ASSERT_EQ(GetACP(), 1251u) << "run under a Russian locale (LC_ALL=ru_RU.UTF-8)";
    const ImportCase cases[] = {
        {"version 5", utf16File(regFileText("Windows Registry Editor Version 5.00", "Шрифт 🎂")), "Шрифт 🎂"},
        {"REGEDIT4", windows1251(regFileText("REGEDIT4", "Шрифт")), "Шрифт"},
    };
    for (const ImportCase& c : cases) {
        removeVendorKey();
        const std::filesystem::path in = tempFile(L"zor-import.reg");
        std::ofstream(in, std::ios::binary) << c.fileBytes;
        ToolRun run = runTool(L"regedit.exe /S \"" + in.wstring() + L"\"");
        ASSERT_EQ(run.exitCode, 0u) << c.what << run.output;
        EXPECT_EQ(settings::readTextValue(store, AppKey, "FontName"), c.fontName) << c.what;
        EXPECT_EQ(store.value(AppKey, "Counter")->number, 7u) << c.what;
        EXPECT_EQ(events::readFileList(store, events::FileList::Dates),
                  (Strings{"C:\\Данные\\a.txt", "C:\\Данные\\b.txt", "C:\\Данные\\c.txt"}))
            << c.what;

        ASSERT_TRUE(store.setText(AppKey, "FontName", "Новый 🎂"));
        const events::StoredFileList read = events::readFileListPassingOver(store, events::FileList::Dates);
        events::writeFileList(store, events::FileList::Dates, read.storedCount, {"C:\\Данные\\c.txt"}, {}, read.names);

        const std::filesystem::path out = tempFile(L"zor-export.reg");
        run = runTool(L"regedit.exe /E \"" + out.wstring() + L"\" " + AppKeyArg);
        ASSERT_EQ(run.exitCode, 0u) << c.what << run.output;
        const std::string exported = utf16FileText(out);
        EXPECT_NE(exported.find("\r\n\"FontName\"=\"Новый 🎂\"\r\n"), std::string::npos) << c.what << exported;
        EXPECT_NE(exported.find("\r\n\"Counter\"=dword:00000007\r\n"), std::string::npos) << c.what << exported;
        const std::string datesSection = "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n";
        const std::size_t dates = exported.find(datesSection);
        ASSERT_NE(dates, std::string::npos) << c.what << exported;
        EXPECT_EQ(exported.substr(dates + datesSection.size()), "\"item1\"=\"C:\\\\Данные\\\\c.txt\"\r\n\r\n")
            << c.what;
        std::filesystem::remove(in);
        std::filesystem::remove(out);
    }
}

} // namespace
