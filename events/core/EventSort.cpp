#include "events/core/EventSort.h"

#include "platform/core/Utf8Form.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <set>
#include <utility>

namespace zor::events {

namespace {

// The first positions of the sequence, from 1; after them every position in
// turn from the one past the last listed.
struct PositionSequence {
    std::size_t head[4];
    std::size_t next;
};

constexpr PositionSequence BirthdayPositions{{4, 5, 1, 2}, 7};
constexpr PositionSequence DatePositions{{6, 7, 3, 4}, 9};

// The key of position i: its byte as a signed value, and for a character
// that Windows-1251 lacks (carried from a UTF-8 file), on the position of
// its mark, a key past every byte.
inline int keyAt(std::string_view s, std::size_t i)
{
    const auto x = static_cast<signed char>(s[i]);
    if (x != utf8form::Mark || utf8form::charLength(s, i) == 1)
        return x;
    return 0x100 + static_cast<int>(utf8form::carriedChar(s, i));
}

// Compares a and b at one position p (from 1): true when that decides,
// with the answer in after; false when both keys are equal.
inline bool decide(std::string_view a, std::string_view b, std::size_t p, bool& after)
{
    if (a.size() < p) {
        after = true;
        return true;
    }
    if (b.size() < p) {
        after = false;
        return true;
    }
    const int x = keyAt(a, p - 1);
    const int y = keyAt(b, p - 1);
    if (x == y)
        return false;
    after = x > y;
    return true;
}

const PositionSequence& sequenceOf(SortMode mode)
{
    return mode == SortMode::Birthdays ? BirthdayPositions : DatePositions;
}

} // namespace

bool comesAfter(std::string_view a, std::string_view b, SortMode mode)
{
    const PositionSequence& seq = sequenceOf(mode);
    bool after = false;
    for (std::size_t p : seq.head)
        if (decide(a, b, p, after))
            return after;
    for (std::size_t p = seq.next;; ++p)
        if (decide(a, b, p, after))
            return after;
}

void selectionSortLines(std::vector<std::string>& lines, SortMode mode)
{
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t m = i;
        for (std::size_t j = i + 1; j < n; ++j)
            if (comesAfter(lines[m], lines[j], mode))
                m = j;
        if (m != i)
            std::swap(lines[i], lines[m]);
    }
}

namespace {

// The places the selection sort gives the lines, from their order by less
// (a stable sort); see sortEventLines.
template <class Less>
std::vector<std::size_t> replaySelectionSort(const std::vector<std::size_t>& byOrder, const Less& less)
{
    const std::size_t n = byOrder.size();
    std::vector<std::size_t> classOf(n);
    std::vector<std::set<std::size_t>> places;
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || less(byOrder[k - 1], byOrder[k]))
            places.emplace_back();
        classOf[byOrder[k]] = places.size() - 1;
        places.back().insert(byOrder[k]);
    }

    std::vector<std::size_t> at(n);
    std::iota(at.begin(), at.end(), std::size_t{0});
    std::size_t least = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (places[least].empty())
            ++least;
        std::set<std::size_t>& own = places[least];
        const std::size_t m = *own.rbegin();
        own.erase(m);
        if (m != i) {
            std::set<std::size_t>& moved = places[classOf[at[i]]];
            moved.erase(i);
            moved.insert(m);
            std::swap(at[i], at[m]);
        }
    }
    return at;
}

// The first compared positions of a line packed into one number, nine bits
// each: a byte as 1 to 256 in signed order, a position past the line's end
// as 511 (it comes after every byte, and so do all later ones). Two keys that
// differ decide as comesAfter does; equal keys decide when both lines end
// within them, and otherwise the bytes after them do, position by position.
// A line that may carry a character Windows-1251 lacks (it holds the mark
// byte) is compared by comesAfter instead (slow).
constexpr int KeyPositions = 7;
constexpr std::uint64_t PastEnd = 511;

struct KeyedLine {
    std::uint64_t code = 0;
    std::size_t line = 0;
    bool slow = false;
};

KeyedLine keyOf(std::string_view s, const PositionSequence& seq)
{
    KeyedLine key;
    key.slow = s.find(utf8form::Mark) != std::string_view::npos;
    bool past = false;
    for (int k = 0; k < KeyPositions; ++k) {
        const std::size_t p = k < 4 ? seq.head[k] : seq.next + static_cast<std::size_t>(k - 4);
        past = past || s.size() < p;
        const std::uint64_t c = past ? PastEnd : static_cast<std::uint64_t>(static_cast<signed char>(s[p - 1]) + 129);
        key.code = key.code << 9 | c;
    }
    return key;
}

// Whether a comes before b (does not come after it) when their keys are
// equal and neither ends within them: the bytes from index from on decide.
bool restComesBefore(const std::string& a, const std::string& b, std::size_t from)
{
    const auto [ia, ib] = std::mismatch(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                                        b.begin() + static_cast<std::ptrdiff_t>(from), b.end());
    if (ia == a.end())
        return false; // a ends first, or both at once: a comes after
    if (ib == b.end())
        return true;
    return static_cast<signed char>(*ia) < static_cast<signed char>(*ib);
}

} // namespace

void sortEventLines(std::vector<std::string>& lines, SortMode mode)
{
    // comesAfter(a, b) is "a is not less than b" for a strict weak order
    // (less: !comesAfter(a, b)), so the lines fall into classes of lines that
    // each come after the other. The selection sort fills place i with the
    // last line, by its place at that moment, of the least class left. That
    // is replayed here: each class keeps the set of places its lines hold,
    // and a swap moves the line from place i to place m in its own class.
    // When every class holds only equal lines, which of them stands where is
    // no matter, and the replay is left out.
    const std::size_t n = lines.size();
    if (n < 2)
        return;
    const PositionSequence& seq = sequenceOf(mode);
    // The index of the first byte after the keyed positions.
    const std::size_t rest = seq.next + KeyPositions - 5;
    std::vector<KeyedLine> keyed(n);
    for (std::size_t i = 0; i < n; ++i) {
        keyed[i] = keyOf(lines[i], seq);
        keyed[i].line = i;
    }
    const auto keyedLess = [&](const KeyedLine& ka, const KeyedLine& kb) {
        if (ka.slow || kb.slow)
            return !comesAfter(lines[ka.line], lines[kb.line], mode);
        if (ka.code != kb.code)
            return ka.code < kb.code;
        if ((ka.code & PastEnd) == PastEnd)
            return false;
        return restComesBefore(lines[ka.line], lines[kb.line], rest);
    };
    std::stable_sort(keyed.begin(), keyed.end(), keyedLess);

    bool onlyEqualLines = true;
    for (std::size_t k = 1; k < n && onlyEqualLines; ++k)
        onlyEqualLines = keyedLess(keyed[k - 1], keyed[k]) || lines[keyed[k - 1].line] == lines[keyed[k].line];

    std::vector<std::size_t> at(n); // the line (its original index) at each place
    for (std::size_t k = 0; k < n; ++k)
        at[k] = keyed[k].line;
    std::vector<KeyedLine>().swap(keyed);
    if (!onlyEqualLines)
        at = replaySelectionSort(at, [&](std::size_t a, std::size_t b) { return !comesAfter(lines[a], lines[b], mode); });

    std::vector<std::string> sorted;
    sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted.push_back(std::move(lines[at[i]]));
    lines = std::move(sorted);
}

} // namespace zor::events
