// The event files' line reader and both line layouts: every line the reader
// gives, read from a file of the fuzzer's bytes, is the line of a plain model
// of its rules, and each line splits as a date-event line and as a birthday
// line exactly as the models of those layouts say.

#include "FuzzSupport.h"
#include "Models.h"

#include "events/core/BirthLine.h"
#include "events/core/DateLine.h"
#include "events/core/LineReader.h"
#include "platform/core/TextEncoding.h"

#include <cstddef>
#include <cstdint>

using namespace zor;

namespace {

void checkDate(const std::string& line)
{
    const auto got = events::splitDateLine(line);
    const auto want = fuzz::modelDateLine(line);
    ZOR_CHECK(got.has_value() == want.has_value());
    if (!got)
        return;
    ZOR_CHECK((got->kind == events::DateLine::Kind::Easter) == want->easter.has_value());
    ZOR_CHECK(got->description == want->text);
    if (want->easter) {
        ZOR_CHECK((got->church == events::Church::Orthodox) == want->easter->orthodox);
        ZOR_CHECK(got->easterDays == want->easter->days);
        return;
    }
    ZOR_CHECK((got->kind == events::DateLine::Kind::Fixed) == want->fixed);
    ZOR_CHECK(got->dayMonth.day == want->dm.day && got->dayMonth.month == want->dm.month);
    ZOR_CHECK(got->year == want->year);
    ZOR_CHECK(got->description == want->text);
    if (!want->fixed)
        ZOR_CHECK(got->weekday == want->weekday);
}

void checkBirth(const std::string& line)
{
    const auto got = events::splitBirthLine(line);
    const auto want = fuzz::modelBirthLine(line);
    ZOR_CHECK(got.has_value() == want.has_value());
    ZOR_CHECK(events::isNameDayLine(line) == (line.size() >= 6 && line[5] == ' '));
    if (!got)
        return;
    ZOR_CHECK(got->dayMonth.day == want->dm.day && got->dayMonth.month == want->dm.month);
    ZOR_CHECK(got->year == want->year);
    ZOR_CHECK(got->text == want->text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzz::scratchDir() / "events.txt";
    fuzz::writeBytes(file, bytes);

    const std::vector<std::string> want = fuzz::modelEventFileLines(bytes);
    events::EventFileReader reader(file);
    ZOR_CHECK(reader.ok());
    // The reader's one pass tells the encoding as the detector does.
    ZOR_CHECK(reader.encoding() == detectTextEncoding(bytes));
    std::string line;
    std::size_t n = 0;
    while (reader.next(line)) {
        ZOR_CHECK(n < want.size());
        ZOR_CHECK(line == want[n]);
        ZOR_CHECK(!line.empty() && line.size() <= events::MaxLineBytes);
        checkDate(line);
        checkBirth(line);
        ++n;
    }
    ZOR_CHECK(n == want.size());
    // Once ended, the reader stays ended.
    ZOR_CHECK(!reader.next(line) && line.empty());
    return 0;
}
