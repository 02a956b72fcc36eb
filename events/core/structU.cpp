#include "events/core/structU.h"

#include "platform/core/Prefetch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zor::events {

namespace {

// The entries in the order added, in blocks that never move: made, linked
// and released in one sweep through memory.
class EntryStore {
public:
    TStruct* add(std::string&& text, std::int32_t daysLeft)
    {
        if (blocks_.empty() || used_ == blockSize_) {
            blockSize_ = blocks_.empty() ? 16 : std::min<std::size_t>(blockSize_ * 2, 4096);
            blocks_.push_back(std::make_unique<TStruct[]>(blockSize_));
            used_ = 0;
        }
        TStruct* entry = &blocks_.back()[used_++];
        entry->Text = std::move(text);
        entry->DaysLeft = daysLeft;
        return entry;
    }
    // Releases every entry, texts in the order they were made.
    void clear() { blocks_.clear(); }

private:
    std::vector<std::unique_ptr<TStruct[]>> blocks_;
    std::size_t blockSize_ = 0;
    std::size_t used_ = 0;
};

// The list: First and Last, the entries linked by Next and Prev in the order
// of the walk that AddStruct describes, and beside the links each days-left
// value with its entries in list order.
// Indexed for speed: walking the links to place every entry made a re-read quadratic in its entries.
struct StructList {
    TStruct* First = nullptr;
    TStruct* Last = nullptr;
    std::size_t count = 0;
    std::size_t textBytes = 0;

    struct Day {
        std::vector<TStruct*> entries; // in list order
        std::size_t written = 0;       // how many of them a failed print has taken
        TStruct* last() const { return entries.back(); }
    };
    // Every days-left value with entries in the list, ordered: a new value
    // finds its place among these values, not by a walk along the list.
    std::map<std::int32_t, Day> days;
    // The same by value, for the common case of a value already there.
    std::unordered_map<std::int32_t, Day*> dayOf;
    EntryStore store;

    void add(std::string&& text, std::int32_t daysLeft)
    {
        // The walk from First stops at the first entry with more days left:
        // the one right after the last entry of the greatest value not above
        // the new one's, or First when there is no such value.
        Day* day;
        TStruct* before;
        if (const auto known = dayOf.find(daysLeft); known != dayOf.end()) {
            day = known->second;
            before = day->last();
        } else {
            const auto above = days.upper_bound(daysLeft);
            before = above != days.begin() ? std::prev(above)->second.last() : nullptr;
            day = &days.emplace_hint(above, daysLeft, Day{})->second;
            dayOf.emplace(daysLeft, day);
        }
        textBytes += text.size();
        TStruct* entry = store.add(std::move(text), daysLeft);
        TStruct* after = before ? before->Next : First;
        entry->Prev = before;
        entry->Next = after;
        (before ? before->Next : First) = entry;
        (after ? after->Prev : Last) = entry;
        day->entries.push_back(entry);
        ++count;
    }

    // Takes the entries from First up to and including the given one off the list.
    void releaseThrough(TStruct* through)
    {
        for (;;) {
            TStruct* entry = First;
            First = entry->Next;
            (First ? First->Prev : Last) = nullptr;
            entry->Next = nullptr;
            --count;
            const auto day = days.find(entry->DaysLeft);
            if (++day->second.written == day->second.entries.size()) {
                dayOf.erase(day->first);
                days.erase(day);
            }
            textBytes -= entry->Text.size();
            std::string().swap(entry->Text);
            if (entry == through)
                break;
        }
        if (!First)
            releaseAll();
    }

    void releaseAll()
    {
        dayOf.clear();
        days.clear();
        store.clear();
        First = Last = nullptr;
        count = 0;
        textBytes = 0;
    }
};

StructList& structList()
{
    static StructList list;
    return list;
}

constexpr unsigned char CyrillicEs = 0xD1; // "С" in Windows-1251

// Writes the first entries, at most lines of them, and takes them off the list.
void print(EventPane& pane, std::int32_t fontColor, std::size_t lines = SIZE_MAX)
{
    StructList& list = structList();
    TStruct* last = nullptr;
    // The per-value lists give the same order as Next from First, and tell
    // which entries come next, so that their memory can be fetched early.
    constexpr std::size_t Ahead = 8;
    for (auto& [daysLeft, day] : list.days) {
        const std::vector<TStruct*>& entries = day.entries;
        for (std::size_t i = day.written; i < entries.size() && lines > 0; ++i, --lines) {
            if (i + Ahead < entries.size())
                prefetchForRead(entries[i + Ahead]);
            if (i + Ahead / 2 < entries.size())
                prefetchForRead(entries[i + Ahead / 2]->Text.data());
            TStruct* entry = entries[i];
            const bool today = !entry->Text.empty() && static_cast<unsigned char>(entry->Text[0]) == CyrillicEs;
            try {
                pane.appendLine(entry->Text, today ? TodayColor : fontColor);
            } catch (...) {
                // The entries up to this one count as written; the rest stay.
                list.releaseThrough(entry);
                throw;
            }
            last = entry;
        }
        if (lines == 0)
            break;
    }
    if (lines > 0)
        list.releaseAll();
    else if (last)
        list.releaseThrough(last);
}

} // namespace

void AddStruct(const std::string& text, std::int32_t daysLeft)
{
    structList().add(std::string(text), daysLeft);
}

void AddStruct(std::string&& text, std::int32_t daysLeft)
{
    structList().add(std::move(text), daysLeft);
}

void PrintDates(EventPane& pane, std::int32_t fontColor)
{
    print(pane, fontColor);
}

void PrintBirth(EventPane& pane, std::int32_t fontColor)
{
    print(pane, fontColor);
}

bool PrintSome(EventPane& pane, std::int32_t fontColor, std::size_t lines)
{
    print(pane, fontColor, std::max<std::size_t>(lines, 1));
    return structList().count == 0;
}

std::size_t StructCount()
{
    return structList().count;
}

std::size_t StructTextBytes()
{
    return structList().textBytes;
}

const TStruct* StructListFirst()
{
    return structList().First;
}

const TStruct* StructListLast()
{
    return structList().Last;
}

} // namespace zor::events
