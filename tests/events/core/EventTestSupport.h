#pragma once
// Test helpers of the event calendar: Windows-1251 from and to the tests'
// UTF-8, a pane that records its lines, the list's entries, and a fixture
// with a temporary folder that puts the current directory, the list and the
// notes of skipped lines back.

#include "events/core/SkippedLines.h"
#include "events/core/structU.h"
#include "platform/core/Cp1251.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Utf8Form.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zor::events::test {

inline std::string cp(std::string_view utf8)
{
    auto r = cp1251::fromUtf8(utf8);
    if (!r.ok())
        throw std::invalid_argument("text outside Windows-1251");
    return r.bytes;
}

// The text of Windows-1251 bytes, characters carried from a UTF-8 file included.
inline std::string utf8(std::string_view bytes)
{
    return utf8form::toUtf8(bytes);
}

// A file's text stored in each way the program reads: Windows-1251 as the
// tables were written, and its UTF-8 twins without and with the mark, with
// the line ends as written and with every CR LF made a lone LF.
struct StoredForm {
    const char* name;
    std::string bytes;
};
inline std::vector<StoredForm> storedForms(std::string_view utf8Text)
{
    std::string lf;
    for (std::size_t i = 0; i < utf8Text.size(); ++i)
        if (!(utf8Text[i] == '\r' && i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n'))
            lf += utf8Text[i];
    const std::string text(utf8Text);
    const std::string bom(utf8Bom);
    return {{"Windows-1251", cp(text)},
            {"UTF-8", text},
            {"UTF-8, LF", lf},
            {"UTF-8 with the mark", bom + text},
            {"UTF-8 with the mark, LF", bom + lf}};
}

struct PaneLine {
    std::string text; // UTF-8
    std::int32_t color = 0;
    bool operator==(const PaneLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PaneLine& l)
{
    return os << '{' << l.text << ", " << l.color << '}';
}

class RecordingPane final : public EventPane {
public:
    void appendLine(const std::string& text, std::int32_t color) override { lines.push_back({utf8(text), color}); }
    std::vector<PaneLine> lines;
};

class DiscardingPane final : public EventPane {
public:
    void appendLine(const std::string&, std::int32_t) override {}
};

struct Entry {
    std::string text; // UTF-8
    std::int32_t daysLeft = 0;
    bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << '{' << e.text << ", " << e.daysLeft << '}';
}

// The waiting entries in list order; the list is emptied.
inline std::vector<Entry> takeEntries()
{
    std::vector<Entry> out;
    for (const TStruct* e = StructListFirst(); e; e = e->Next)
        out.push_back({utf8(e->Text), e->DaysLeft});
    DiscardingPane sink;
    PrintDates(sink, 0);
    return out;
}

constexpr std::chrono::year_month_day ymd(int y, unsigned m, unsigned d)
{
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

class EventFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        takeEntries();
        takeSkippedLines();
    }
    void TearDown() override
    {
        takeEntries();
        takeSkippedLines();
    }

    // Writes the bytes to a file in the temporary folder; its full path.
    std::string writeBytes(const std::filesystem::path& name, const std::string& bytes) const
    {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path.string();
    }
    // The same for text written in UTF-8, stored as Windows-1251.
    std::string writeText(const std::filesystem::path& name, std::string_view utf8Text) const
    {
        return writeBytes(name, cp(utf8Text));
    }

    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    // Declared in this order so that the current directory is back before the folder goes.
    zor::test::TempDir dir_{"zor-events"};
    zor::test::CurrentDir cwd_;
};

} // namespace zor::events::test
