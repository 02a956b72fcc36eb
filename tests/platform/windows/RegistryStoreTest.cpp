#include "platform/windows/RegistryStore.h"
#include "events/core/FileLists.h"
#include "platform/core/AppError.h"
#include "platform/core/StoreLayout.h"
#include "tests/platform/windows/RegistryTools.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zor;
using namespace zor::test;
using Strings = std::vector<std::string>;

namespace {

const std::wstring AppKeyW = L"Software\\Brisvale\\Quillon";
const std::string& AppKey = settings::AppKey;

std::string u16(std::wstring_view text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Names in an order of their own: the registry's enumeration order is its own
// (Wine's goes by name).
Strings sorted(Strings names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override { removeVendorKey(); }
    void TearDown() override { removeVendorKey(); }
    RegistryStore store;
};

TEST_F(RegistryStoreTest, TextsAreRegSzInUtf16AndReadBack)
{
    const struct {
        std::string name, text;
    } cases[] = {
        {"FontName", "MS Sans Serif"},
        {"Имя", "Зорянка"},
        {"emoji", "торт 🎂 и ещё"}, // a character Windows-1251 lacks
        {"empty", ""},
        {"path", "C:\\Users\\Пётр\\Даты.txt"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.setText(AppKey, c.name, c.text)) << c.name;
        const std::optional<RawValue> raw = rawValue(AppKeyW, wideOf(c.name));
        ASSERT_TRUE(raw) << c.name;
        EXPECT_EQ(raw->type, DWORD{REG_SZ}) << c.name;
        EXPECT_EQ(raw->text, wideOf(c.text) + L'\0') << c.name; // the text and its terminating zero
        const std::optional<StoredValue> v = store.value(AppKey, c.name);
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->type, ValueType::Text);
        EXPECT_EQ(v->data, c.text);
        EXPECT_FALSE(v->bytes) << c.name;
    }
}

TEST_F(RegistryStoreTest, TextWrittenInWindows1251ReadsAsTheSameCharacters)
{
    ASSERT_EQ(GetACP(), 1251u) << "run under a Russian locale (LC_ALL=ru_RU.UTF-8)";
    // Through the code-page call, as a program of that code page writes it.
    putAnsiText(AppKeyW, "\xC8\xEC\xFF", "\xC7\xEE\xF0\xFF\xED\xEA\xE0 \xB9 1");
    EXPECT_EQ(store.valueNames(AppKey), Strings{"Имя"});
    EXPECT_EQ(settings::readTextValue(store, AppKey, "Имя"), "Зорянка № 1");

    // Bytes of that code page given to the store go in as their characters.
    ASSERT_TRUE(store.apply(StoreBatch().setBytes(AppKey, "item1", "C:\\\xC4\xE0\xF2\xFB.txt")).ok());
    EXPECT_EQ(rawValue(AppKeyW, L"item1")->text, wideOf("C:\\Даты.txt") + L'\0');
    EXPECT_EQ(store.value(AppKey, "item1")->data, "C:\\Даты.txt");
}

TEST_F(RegistryStoreTest, LoneSurrogateIsShownReplacedAndWrittenBackAsItWas)
{
    const std::wstring odd = L"a\xD800z";
    putRaw(AppKeyW, L"odd", REG_SZ, u16(odd + L'\0'));
    const std::optional<StoredValue> v = store.value(AppKey, "odd");
    ASSERT_TRUE(v && v->bytes);
    EXPECT_EQ(v->data, "a\xEF\xBF\xBDz");
    ASSERT_TRUE(store.apply(StoreBatch().setBytes(AppKey, "copy", *v->bytes)).ok());
    EXPECT_EQ(rawValue(AppKeyW, L"copy")->text, odd + L'\0');
}

TEST_F(RegistryStoreTest, ValuesOfOtherTypesReadAsTheyAreAndStayUntouched)
{
    const struct {
        std::wstring name;
        DWORD type;
        std::string bytes;
        ValueType reads;
    } cases[] = {
        {L"days", REG_DWORD, std::string("\x07\x00\x00\x00", 4), ValueType::WholeNumber},
        {L"blob", REG_BINARY, std::string("\x01\x00\xFF", 3), ValueType::Binary},
        {L"many", REG_MULTI_SZ, u16(std::wstring(L"a\0b\0\0", 5)), ValueType::Other},
        {L"wide", REG_QWORD, std::string(8, '\x01'), ValueType::Other},
        {L"short", REG_DWORD, std::string("\x07", 1), ValueType::Other},
        {L"exp", REG_EXPAND_SZ, u16(std::wstring(L"%TEMP%\\x\0", 9)), ValueType::ExpandText},
    };
    for (const auto& c : cases)
        putRaw(AppKeyW, c.name, c.type, c.bytes);
    // A save of the settings, and a list written beside them.
    StoreBatch save;
    save.setText(AppKey, "FontName", "Arial").setText(AppKey, "NoClose", "1").createKey(AppKey + "\\Dates");
    ASSERT_TRUE(store.apply(save).ok());

    for (const auto& c : cases) {
        const std::string name(c.name.begin(), c.name.end());
        const std::optional<RawValue> raw = rawValue(AppKeyW, c.name);
        ASSERT_TRUE(raw) << name;
        EXPECT_EQ(raw->type, c.type) << name;
        EXPECT_EQ(raw->bytes, c.bytes) << name;
        const std::optional<StoredValue> v = store.value(AppKey, name);
        ASSERT_TRUE(v) << name;
        EXPECT_EQ(v->type, c.reads) << name;
    }
    EXPECT_EQ(store.value(AppKey, "days")->number, 7u);
    EXPECT_EQ(store.value(AppKey, "blob")->data, std::string("\x01\x00\xFF", 3));
    EXPECT_EQ(store.value(AppKey, "wide")->rawType, DWORD{REG_QWORD});
    EXPECT_EQ(settings::readTextValue(store, AppKey, "exp"), "%TEMP%\\x"); // never expanded
    try {
        settings::readTextValue(store, AppKey, "days");
        ADD_FAILURE() << "a number read as text";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'days'");
    }
}

TEST_F(RegistryStoreTest, KeysNamesAndOrder)
{
    EXPECT_TRUE(RegistryStore::isNew());
    EXPECT_FALSE(store.openKey(AppKey, false));
    EXPECT_TRUE(store.valueNames(AppKey).empty());
    EXPECT_FALSE(store.value(AppKey, "days"));

    // The load makes the vendor key only.
    ASSERT_TRUE(store.openKey(settings::VendorKey, true));
    EXPECT_TRUE(keyExists(L"Software\\Brisvale"));
    EXPECT_FALSE(keyExists(AppKeyW));
    EXPECT_TRUE(RegistryStore::isNew());
    ASSERT_TRUE(store.openKey("\\SOFTWARE\\brisvale\\Quillon", true));
    EXPECT_TRUE(keyExists(AppKeyW));
    EXPECT_FALSE(RegistryStore::isNew());

    ASSERT_TRUE(store.setText(AppKey, "b", "1"));
    ASSERT_TRUE(store.setText(AppKey, "a", "2"));
    ASSERT_TRUE(store.setText("\\software\\BRISVALE\\quillon", "B", "3")); // the same value
    EXPECT_EQ(sorted(store.valueNames(AppKey)), (Strings{"a", "b"}));
    EXPECT_EQ(store.value(AppKey, "b")->data, "3");
    store.deleteValue(AppKey, "A");
    store.deleteValue(AppKey, "none");
    store.deleteValue(AppKey + "\\Missing", "none");
    EXPECT_EQ(store.valueNames(AppKey), Strings{"b"});
}

TEST_F(RegistryStoreTest, EditTheRegistryCannotHoldFailsTheBatchBeforeAnyWrite)
{
    const struct {
        const char* what;
        StoreBatch::Edit edit;
    } cases[] = {
        {"a zero in the name", {StoreBatch::Op::SetText, AppKey, std::string("a\0b", 3), "x"}},
        {"a name too long", {StoreBatch::Op::SetText, AppKey, std::string(16384, 'n'), "x"}},
        {"a key name too long", {StoreBatch::Op::CreateKey, AppKey + "\\" + std::string(256, 'k'), {}, {}}},
        {"a zero in a key name", {StoreBatch::Op::SetBytes, AppKey + std::string("\\k\0", 3), "v", "x"}},
    };
    for (const auto& c : cases) {
        StoreBatch batch;
        batch.setText(AppKey, "first", "1");
        switch (c.edit.op) {
        case StoreBatch::Op::SetText: batch.setText(c.edit.path, c.edit.name, c.edit.text); break;
        case StoreBatch::Op::SetBytes: batch.setBytes(c.edit.path, c.edit.name, c.edit.text); break;
        case StoreBatch::Op::CreateKey: batch.createKey(c.edit.path); break;
        case StoreBatch::Op::DeleteValue: break;
        }
        EXPECT_EQ(store.apply(batch).failedAt, std::optional<std::size_t>{1}) << c.what;
        EXPECT_FALSE(keyExists(AppKeyW)) << c.what;
    }
    // The longest names the registry takes are taken.
    StoreBatch longest;
    longest.setText(AppKey + "\\" + std::string(255, 'k'), std::string(16383, 'n'), "x");
    EXPECT_TRUE(store.apply(longest).ok());
    EXPECT_TRUE(store.value(AppKey + "\\" + std::string(255, 'k'), std::string(16383, 'n')));
}

TEST_F(RegistryStoreTest, BatchTheRegistryRefusesMidwayIsUndone)
{
    ASSERT_TRUE(store.setText(AppKey, "FontName", "Old"));
    ASSERT_TRUE(store.setText(AppKey, "same", "1"));
    ASSERT_TRUE(store.setText(AppKey, "days", "20"));
    // The registry makes no lasting key below a volatile one.
    HKEY vol = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (AppKeyW + L"\\Vol").c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &vol, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(vol);

    StoreBatch batch;
    batch
        .setText(AppKey, "same", "1") // changes nothing
        .setText(AppKey, "FontName", "New")
        .deleteValue(AppKey, "days")
        .setText(AppKey + "\\Fresh\\Deeper", "v", "x")
        .createKey(AppKey + "\\Vol\\Lasting");
    EXPECT_EQ(store.apply(batch).failedAt, std::optional<std::size_t>{1});
    EXPECT_EQ(store.value(AppKey, "FontName")->data, "Old");
    EXPECT_EQ(store.value(AppKey, "days")->data, "20");
    EXPECT_FALSE(keyExists(AppKeyW + L"\\Fresh"));
    EXPECT_EQ(sorted(store.valueNames(AppKey)), (Strings{"FontName", "days", "same"}));

    // Only removals that fail: the first one that would have removed something.
    StoreBatch removals;
    removals.deleteValue(AppKey, "none").deleteValue(AppKey, "days").createKey(AppKey + "\\Vol\\Lasting");
    EXPECT_EQ(store.apply(removals).failedAt, std::optional<std::size_t>{2});
    EXPECT_TRUE(store.value(AppKey, "days"));
}

TEST_F(RegistryStoreTest, ListsReadInItemOrderAndAreRewrittenWhole)
{
    const std::wstring dates = AppKeyW + L"\\Dates";
    // Written out of order; the registry enumerates them in an order of its
    // own, by name on Wine (item1, item10, item2).
    for (const auto& [name, path] :
         {std::pair{L"item2", L"C:\\b.txt"}, {L"item10", L"C:\\j.txt"}, {L"item1", L"C:\\a.txt"}})
        putRaw(dates, name, REG_SZ, u16(std::wstring(path) + L'\0'));
    putRaw(AppKeyW + L"\\Birthdays", L"item1", REG_SZ, u16(std::wstring(L"C:\\bd.txt") + L'\0'));
    EXPECT_EQ(sorted(store.valueNames(AppKey + "\\Dates")), (Strings{"item1", "item10", "item2"}));
    EXPECT_EQ(events::readFileList(store, events::FileList::Dates), (Strings{"C:\\a.txt", "C:\\b.txt", "C:\\j.txt"}));

    const events::StoredFileList read = events::readFileListPassingOver(store, events::FileList::Dates);
    events::writeFileList(store, events::FileList::Dates, read.storedCount, {"C:\\Новый.txt", "C:\\b.txt"}, {},
                          read.names);
    EXPECT_EQ(sorted(store.valueNames(AppKey + "\\Dates")), (Strings{"item1", "item2"}));
    EXPECT_EQ(events::readFileList(store, events::FileList::Dates), (Strings{"C:\\Новый.txt", "C:\\b.txt"}));
    EXPECT_EQ(events::readFileList(store, events::FileList::Birthdays), Strings{"C:\\bd.txt"});
}

} // namespace
