#pragma once
// The order of the event list window: two lines are compared byte by byte
// along a fixed sequence of positions (birthdays 4, 5, 1, 2, then 7 onward;
// dates 6, 7, 3, 4, then 9 onward), the bytes as signed 8-bit numbers. A line
// that has no byte at a position comes after the other one, even when that
// one has none there either, so two lines that agree on all their compared
// positions each come after the other.

#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

enum class SortMode { Birthdays, Dates };

// Whether line a comes after line b.
bool comesAfter(std::string_view a, std::string_view b, SortMode mode);

// The selection sort the order is defined by: for each i, the last line of
// least order in i..n-1 is swapped into place i. About n²/2 comparisons.
void selectionSortLines(std::vector<std::string>& lines, SortMode mode);

// The same resulting order as selectionSortLines on every input, in
// O(n log n) comparisons.
void sortEventLines(std::vector<std::string>& lines, SortMode mode);

} // namespace zor::events
