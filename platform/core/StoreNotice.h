#pragma once
// What the settings store has to tell the user about its file: lines it did
// not understand, a missing header, a file that is no text, nests its keys
// too deep, is too large or cannot be opened, and where such a file was kept
// aside. The store says what happened;
// the program words it (app/StoreNotices).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zor {

struct StoreNotice {
    enum class Kind {
        LinesNotUnderstood, // lines: their numbers, in file order; each is read over and kept as it stands
        HeaderMissing,      // the header line is added at the next write
        FileNotText,        // read as empty; moved aside at the first write
        FileTooDeep,        // lines: the line of a key nested deeper than the settings file allows; as FileNotText
        FileUnopenable,     // read as empty and never written
        FileTooLarge,       // longer than MaxReadBytes (platform/core/TextFile.h); as FileUnopenable
        MovedAside,         // the file that was not read now is keptPath; the write went into a new file
        RewrittenInUtf16, // a REGEDIT4 file was given a character Windows-1251 lacks: now a version-5 file in UTF-16LE
    };
    Kind kind;
    std::string path;                // the settings file
    std::vector<std::size_t> lines;  // LinesNotUnderstood
    std::string keptPath;            // MovedAside
    bool operator==(const StoreNotice&) const = default;
};

// A store that collects notices, each told once, for the program to show
// when it is idle.
class StoreNoticeSource {
public:
    virtual ~StoreNoticeSource() = default;
    // The notices not yet taken, oldest first; taking empties the list.
    virtual std::vector<StoreNotice> takeNotices() = 0;
    // Called whenever a notice arrives while none is waiting; it must not call
    // back into the store at once (the store is in the middle of an operation).
    virtual void setNoticeListener(std::function<void()> listener) = 0;
};

} // namespace zor
