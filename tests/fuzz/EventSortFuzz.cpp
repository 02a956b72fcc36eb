// The event list window's load and order: a file of the fuzzer's bytes is
// cut into lines as a plain model of the whole-file load says, saving the
// lines and loading them again gives them back, and the fast sort puts them
// in the same order as the selection sort that defines it, in both modes,
// a reordering of the lines and nothing else.

#include "FuzzSupport.h"
#include "Models.h"

#include "events/core/EventSort.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace zor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzz::scratchDir() / "list.txt";
    fuzz::writeBytes(file, bytes);

    const std::vector<std::string> lines = loadTextLines(file);
    ZOR_CHECK(lines == fuzz::modelTextLines(bytes));
    ZOR_CHECK(splitTextLines(bytes) == lines);

    saveTextLines(file, lines);
    ZOR_CHECK(loadTextLines(file) == lines);

    for (const events::SortMode mode : {events::SortMode::Birthdays, events::SortMode::Dates}) {
        std::vector<std::string> fast = lines;
        std::vector<std::string> slow = lines;
        events::sortEventLines(fast, mode);
        events::selectionSortLines(slow, mode);
        ZOR_CHECK(fast == slow);
        std::vector<std::string> a = lines, b = fast;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ZOR_CHECK(a == b);
    }
    return 0;
}
