#pragma once
// zoryanka-list run in a sandbox: the settings and data folders in a
// temporary folder, the settings file written as the program writes it, and
// a clock that tests set.

#include "cli/ListRun.h"

#include "events/core/FileLists.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp1251.h"
#include "platform/core/NoticingStore.h"
#include "platform/core/StoreLayout.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zor::list::test {

struct ListResult {
    int status = -1;
    std::string out;
    std::string err;
};

class ListSandbox : public ::testing::Test {
protected:
    ListSandbox()
    {
        config_.set((root_ / "config").string());
        data_.set((root_ / "data").string());
        std::filesystem::create_directories(root_ / "data" / "zoryanka");
        setToday(std::chrono::year{2025} / 3 / 5);
    }

    void setToday(std::chrono::year_month_day day)
    {
        clock_.set(LocalTime{std::chrono::sys_days{day}.time_since_epoch()} + std::chrono::hours{12});
    }

    // An event file in the data folder, its text given in UTF-8 and stored in Windows-1251.
    std::string eventFile(const std::string& name, const std::string& utf8Lines) const
    {
        const auto path = root_ / "data" / "zoryanka" / name;
        zor::test::writeAll(path, cp1251::fromUtf8(utf8Lines).bytes);
        return path.string();
    }

    void writeSettings(const std::vector<std::string>& dates, const std::vector<std::string>& births,
                       const std::string& days = "20", const std::string& noImen = "0")
    {
        settings::RegFileStore store(settingsFilePath());
        events::writeFileList(store, events::FileList::Dates, 0, dates);
        events::writeFileList(store, events::FileList::Birthdays, 0, births);
        store.setText(settings::AppKey, "days", days);
        store.setText(settings::AppKey, "NoImen", noImen);
    }

    ListResult run(const std::vector<std::string>& args, ListEnvironment env = {})
    {
        if (env.workDir.empty())
            env.workDir = root_.path();
        zor::test::CurrentDir keep;
        std::ostringstream out, err;
        ListResult r;
        r.status = runList(args, env, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    zor::test::TempDir root_{"zor-list"};

private:
    zor::test::EnvGuard config_{"XDG_CONFIG_HOME"};
    zor::test::EnvGuard data_{"XDG_DATA_HOME"};
    fakes::FakeClock clock_;
    ScopedInstall<Clock> installed_{clock_};
};

} // namespace zor::list::test
