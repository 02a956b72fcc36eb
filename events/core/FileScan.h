#pragma once
// One event file's scan as an object that does its work in steps, so that a
// large file can be spread over many turns of the event loop: the file is
// read in slices (EventFileContent.h), then its lines are handled, and once
// it has been read to its end its selection goes to AddStruct, again in
// slices. What the scan adds and notes (too large, lines skipped) is the same
// however its steps are cut; nothing is added before the file's end is
// reached, so a file found too large on the way adds nothing. The scans of
// both kinds are made in Scans.h; each gives only what it makes of a line.

#include "events/core/EventOffer.h"
#include "events/core/FileLists.h"
#include "events/core/LineReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zor::events {

// A step's budget with no bound: the scan ends in that step.
inline constexpr std::size_t WholeScan = SIZE_MAX;

class FileScan {
public:
    // What the scan makes of a line: it offers the line's event, if it has
    // one in the look-ahead, to the selection, and gives false for a line it
    // cannot read.
    using LineHandler = std::function<bool(const std::string& line, std::vector<OfferedEvent>& selected)>;

    struct Kind {
        FileList list; // what its unreadable lines are told by, and where they are noted
        // Made the current directory before the file opens; empty: left as it is.
        std::filesystem::path currentDir;
        // Empty when nothing can be selected: the file is then not read.
        LineHandler handleLine;
    };

    // Nothing is opened, and the current directory is not touched, before the first step.
    FileScan(std::string path, Kind kind);
    FileScan(FileScan&&) noexcept;
    FileScan& operator=(FileScan&&) noexcept;
    ~FileScan();

    // Does about budget bytes' worth of the scan, at least one line's or
    // entry's; true once the scan is over (and from then on).
    bool step(std::size_t budget);
    bool done() const { return phase_ == Phase::Done; }

    // Runs the scan to its end.
    void run() { step(WholeScan); }

private:
    enum class Phase { Start, Loading, Lines, Adding, Done };

    void start();
    void handleLine(std::size_t& budget);
    void addSome(std::size_t& budget);
    void end();

    std::string path_;
    Kind kind_;
    Phase phase_ = Phase::Start;
    std::unique_ptr<EventFileReader> reader_;
    std::string line_;
    std::vector<OfferedEvent> selected_;
    std::size_t added_ = 0;
    std::size_t skipped_ = 0;
};

} // namespace zor::events
