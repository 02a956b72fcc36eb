#include "cli/ListRun.h"

#include "cli/ListHelp.h"
#include "cli/ListOptions.h"
#include "cli/ReadOnlyStore.h"
#include "cli/StatusBarJson.h"
#include "cli/Utf8Output.h"

#include "events/core/EventFileLimits.h"
#include "events/core/FileLists.h"
#include "events/core/ICalendar.h"
#include "events/core/Scans.h"
#include "events/core/SkippedLines.h"
#include "events/core/structU.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextFile.h"
#include "platform/core/TextForms.h"
#include "platform/core/UserData.h"
#include "platform/core/Utf8Form.h"
#include "settings/file/ColorForms.h"
#include "settings/file/SettingsFile.h"

#include <system_error>

namespace zor::list {

namespace {

constexpr const char* Red = "\x1b[31m";
constexpr const char* Plain = "\x1b[0m";

struct Settings {
    std::int32_t days = 20;
    bool noImen = false;
    std::int32_t fontColor = settings::clBlack;
};

// Collects a print's lines: as UTF-8 text ready for the output, today's in
// red when coloured, and for the status bar with the days left that the list
// held for them.
class CollectingPane final : public events::EventPane {
public:
    CollectingPane(std::string& text, bool colour, std::vector<ListedLine>* listed)
        : text_(text), colour_(colour), listed_(listed)
    {
        if (listed_)
            for (const events::TStruct* s = events::StructListFirst(); s; s = s->Next)
                days_.push_back(s->DaysLeft);
    }
    void appendLine(const std::string& line, std::int32_t color) override
    {
        if (listed_) {
            listed_->push_back({utf8form::toUtf8(line), next_ < days_.size() ? days_[next_] : 0});
            ++next_;
            return;
        }
        const bool red = colour_ && color == events::TodayColor;
        if (red)
            text_ += Red;
        appendUtf8(text_, line);
        if (red)
            text_ += Plain;
        text_ += '\n';
    }

private:
    std::string& text_;
    bool colour_;
    std::vector<ListedLine>* listed_;
    std::vector<std::int32_t> days_;
    std::size_t next_ = 0;
};

class Run {
public:
    Run(const ListOptions& o, const ListEnvironment& env, std::ostream& out, std::ostream& err)
        : o_(o), env_(env), out_(out), err_(err)
    {
    }

    int operator()()
    {
        const std::unique_ptr<NoticingStore> file = settings::makeSettingsStore();
        ReadOnlyStore store(*file);
        readSettings(store);
        events::EventFiles files = listedFiles(store);
        for (const StoreNotice& n : file->takeNotices())
            if (n.kind != StoreNotice::Kind::LinesNotUnderstood && n.kind != StoreNotice::Kind::HeaderMissing)
                fail("не удалось прочитать файл настроек «" + n.path + "»");

        dataDir_ = perUserDataDir();
        std::error_code ec;
        if (std::filesystem::is_directory(dataDir_, ec))
            setCurrentDirectory(dataDir_); // a bare name opens there, as in the program
        if (o_.ics)
            writeCalendar(files);
        else
            list(files);
        return status_;
    }

private:
    void fail(const std::string& message)
    {
        err_ << "zoryanka-list: " << message << '\n';
        status_ = NotAllRead;
    }

    std::optional<std::string> text(SettingsStore& store, const char* name)
    {
        try {
            return settings::readTextValue(store, settings::AppKey, name);
        } catch (const AppError& e) {
            fail(std::string("настройка ") + name + ": " + e.what());
            return std::nullopt;
        }
    }

    void readSettings(SettingsStore& store)
    {
        if (!store.openKey(settings::AppKey, false))
            return;
        if (const auto t = text(store, "days"))
            s_.days = settings::readWholeNumber(*t, 20);
        if (const auto t = text(store, "NoImen"))
            s_.noImen = settings::readFlag(*t, false);
        if (const auto t = text(store, "FontColor"))
            s_.fontColor = settings::readWholeNumber(*t, settings::clBlack);
    }

    std::vector<std::string> readList(SettingsStore& store, events::FileList list)
    {
        try {
            return events::readFileList(store, list);
        } catch (const AppError& e) {
            fail(std::string("не удалось прочитать список ")
                 + (list == events::FileList::Dates ? "файлов событий" : "файлов дней рождения") + ": " + e.what());
            return {};
        }
    }

    events::EventFiles listedFiles(SettingsStore& store)
    {
        events::EventFiles files;
        if (!o_.files.empty()) {
            auto& into = o_.dates ? files.dates : files.birthdays;
            for (const std::string& f : o_.files)
                into.push_back((env_.workDir / f).lexically_normal().string());
            return files;
        }
        if (o_.dates)
            files.dates = readList(store, events::FileList::Dates);
        if (o_.birthdays)
            files.birthdays = readList(store, events::FileList::Birthdays);
        return files;
    }

    void tellTooLarge(const std::vector<std::string>& paths)
    {
        for (const std::string& p : paths)
            fail("файл «" + p + "» не прочитан: " + events::EventFileLimitsText);
    }

    void writeCalendar(const events::EventFiles& files)
    {
        const auto cal = events::exportCalendar(files, {{}, s_.noImen, clock().read().utc});
        out_ << cal.text;
        for (const std::string& p : cal.unreadFiles)
            fail("не удалось открыть файл «" + p + "»");
        tellTooLarge(cal.tooLargeFiles);
        if (cal.skippedLines)
            err_ << "zoryanka-list: пропущено строк, которые не удалось прочитать: " << cal.skippedLines << '\n';
    }

    bool opens(const std::string& path)
    {
        if (RegularFileReader(path).ok())
            return true;
        fail("не удалось открыть файл «" + path + "»");
        return false;
    }

    void list(const events::EventFiles& files)
    {
        const auto day = o_.date.value_or(today());
        const std::int32_t ahead = o_.days.value_or(s_.days);
        const bool colour =
            o_.color == ColorMode::Always || (o_.color == ColorMode::Auto && env_.outputIsTerminal && !env_.noColor);
        std::string text;
        std::vector<ListedLine> lines;
        std::vector<ListedLine>* listed = o_.json ? &lines : nullptr;
        for (const std::string& p : files.dates)
            if (opens(p))
                events::ScanDates(day, ahead, p);
        {
            CollectingPane dates(text, colour, listed);
            events::PrintDates(dates, s_.fontColor);
        }
        for (const std::string& p : files.birthdays)
            if (opens(p))
                events::ScanBirth(day, ahead, p, dataDir_, s_.noImen);
        {
            CollectingPane births(text, colour, listed);
            events::PrintBirth(births, s_.fontColor);
        }
        tellTooLarge(events::takeTooLargeFiles());
        for (const events::SkippedLines& k : events::takeSkippedLines())
            err_ << "zoryanka-list: в файле «" << k.path
                 << "» пропущено строк, которые не удалось прочитать: " << k.count << '\n';
        if (o_.json)
            text = statusBarJson(lines, ahead);
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    const ListOptions& o_;
    const ListEnvironment& env_;
    std::ostream& out_;
    std::ostream& err_;
    Settings s_;
    std::filesystem::path dataDir_;
    int status_ = Listed;
};

} // namespace

int runList(const std::vector<std::string>& args, const ListEnvironment& env, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseListOptions(args);
    if (const auto* e = std::get_if<OptionError>(&parsed)) {
        err << "zoryanka-list: " << e->message << '\n';
        return WrongOption;
    }
    const ListOptions& o = std::get<ListOptions>(parsed);
    if (o.help) {
        out << helpText();
        return Listed;
    }
    if (o.version) {
        out << versionText();
        return Listed;
    }
    return Run(o, env, out, err)();
}

} // namespace zor::list
