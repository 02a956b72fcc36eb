#pragma once
// The one process-wide list of upcoming events, ordered by days left, and its
// output into a pane.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zor::events {

// A pane that takes one line at a time.
class EventPane {
public:
    virtual ~EventPane() = default;
    // Appends a line (text in the carried form, platform/core/Utf8Form.h) in a colour value of the settings
    // (00BBGGRR, or a system colour).
    virtual void appendLine(const std::string& text, std::int32_t color) = 0;
};

// One upcoming event as a finished display line.
struct TStruct {
    std::string Text; // in the carried form (platform/core/Utf8Form.h)
    std::int32_t DaysLeft = 0;
    TStruct* Next = nullptr;
    TStruct* Prev = nullptr;
};

// The colour of today's lines: pure red.
inline constexpr std::int32_t TodayColor = 255;

// Adds an entry: after every entry with fewer or as many days left.
void AddStruct(const std::string& text, std::int32_t daysLeft);
void AddStruct(std::string&& text, std::int32_t daysLeft);

// Writes every entry into the pane in order and empties the list: a line
// whose first byte is "С" (D1) in red, every other in the font colour.
void PrintDates(EventPane& pane, std::int32_t fontColor);
void PrintBirth(EventPane& pane, std::int32_t fontColor);

// The same print a few lines at a time, so that a long list can be written
// over several turns of the event loop: writes the first entries, at most
// lines of them, and takes them off; true once the list is empty.
bool PrintSome(EventPane& pane, std::int32_t fontColor, std::size_t lines);

// The entries waiting in the list, and the bytes of their texts (so that a
// pane can make room for them before a print).
std::size_t StructCount();
std::size_t StructTextBytes();

// The first and the last entry of the list, none when it is empty; walk them
// by Next and Prev. The list owns them until a print releases them.
const TStruct* StructListFirst();
const TStruct* StructListLast();

} // namespace zor::events
