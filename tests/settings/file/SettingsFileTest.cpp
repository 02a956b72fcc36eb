// The user's settings store at the system's place for its file.
#include "settings/file/SettingsFile.h"

#include "settings/file/RegFileStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace zor::settings {
namespace {

namespace fs = std::filesystem;

class SettingsPlace : public testing::Test {
protected:
    SettingsPlace() { config.set(dir.path().string()); }

    test::TempDir dir{"zor-settingsfile"};
    test::EnvGuard config{"XDG_CONFIG_HOME"};
    fs::path file = dir / "zoryanka" / "settings.reg";
};

TEST_F(SettingsPlace, TheStoreWritesTheFileOfItsPlace)
{
    const std::unique_ptr<NoticingStore> store = makeSettingsStore();
    ASSERT_TRUE(store->setText("\\Software\\Brisvale\\Quillon", "days", "7"));
    const std::optional<StoredValue> read = RegFileStore(file).value("\\Software\\Brisvale\\Quillon", "days");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data, "7");
}

TEST_F(SettingsPlace, AnyNameInThePlaceIsNotNew)
{
    EXPECT_TRUE(settingsStoreIsNew());
    fs::create_directories(file.parent_path());
    fs::create_symlink(dir / "gone.reg", file); // broken
    EXPECT_FALSE(settingsStoreIsNew());
    fs::remove(file);
    test::writeAll(file, "");
    EXPECT_FALSE(settingsStoreIsNew());
}

} // namespace
} // namespace zor::settings
