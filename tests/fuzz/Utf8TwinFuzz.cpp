// A Windows-1251 file of the fuzzer's bytes and its UTF-8 twin (the same
// text, with or without the mark) give the same lines to the scans' reader,
// the same entries from both scans, and (without a NUL byte) the same lines
// to the whole-file load and the same sorted lines in either mode.

#include "FuzzSupport.h"

#include "events/core/EditedEventFile.h"
#include "events/core/EventSort.h"
#include "events/core/LineReader.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"
#include "platform/core/Cp1251.h"
#include "platform/core/TextEncoding.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

using namespace zor;

namespace {

struct NullPane final : events::EventPane {
    void appendLine(const std::string&, std::int32_t) override {}
};

std::vector<std::string> readerLines(const std::filesystem::path& file)
{
    events::EventFileReader reader(file);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line))
        lines.push_back(line);
    return lines;
}

using Entries = std::vector<std::pair<std::int32_t, std::string>>;

Entries takeEntries()
{
    Entries out;
    for (const events::TStruct* e = events::StructListFirst(); e; e = e->Next)
        out.emplace_back(e->DaysLeft, e->Text);
    NullPane pane;
    events::PrintDates(pane, 0);
    return out;
}

Entries scan(bool birthdays, std::chrono::year_month_day today, std::int32_t look, const std::filesystem::path& file)
{
    if (birthdays)
        events::ScanBirth(today, look, file.filename().string(), file.parent_path(), false);
    else
        events::ScanDates(today, look, file.string());
    return takeEntries();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono;
    FuzzedDataProvider in(data, size);
    const auto mode = in.ConsumeIntegral<std::uint8_t>();
    const sys_days day = sys_days{year{1990} / January / 1} + days{in.ConsumeIntegralInRange<int>(0, 20000)};
    const std::int32_t look = in.ConsumeIntegralInRange<std::int32_t>(0, 800);
    const std::string cp = in.ConsumeRemainingBytesAsString();
    // Only a file that reads as Windows-1251 has a Windows-1251 text to twin.
    if (detectTextEncoding(cp) != TextEncoding::Cp1251)
        return 0;
    const std::string twin = ((mode & 1) ? std::string(utf8Bom) : std::string()) + cp1251::toUtf8(cp);

    const auto dir = fuzz::scratchDir();
    const auto cpFile = dir / "cp.txt";
    const auto twinFile = dir / "twin.txt";
    fuzz::writeBytes(cpFile, cp);
    fuzz::writeBytes(twinFile, twin);

    ZOR_CHECK(readerLines(cpFile) == readerLines(twinFile));
    const year_month_day today{day};
    const bool birthdays = mode & 4;
    ZOR_CHECK(scan(birthdays, today, look, cpFile) == scan(birthdays, today, look, twinFile));

    // The whole-file load stops at a NUL byte and tells the encoding by the
    // bytes before it, so only a file without one has the same text there.
    if (cp.find('\0') != std::string::npos)
        return 0;
    std::vector<std::string> cpLines = events::loadEventFileLines(cpFile);
    std::vector<std::string> twinLines = events::loadEventFileLines(twinFile);
    ZOR_CHECK(cpLines == twinLines);
    const events::SortMode sortMode = (mode & 2) ? events::SortMode::Birthdays : events::SortMode::Dates;
    events::sortEventLines(cpLines, sortMode);
    events::sortEventLines(twinLines, sortMode);
    ZOR_CHECK(cpLines == twinLines);

    return 0;
}
