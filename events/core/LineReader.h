#pragma once
// The line reader of both event scans. A line ends at CR LF or at a lone LF;
// a CR not followed by LF stays in the line. Byte 1A ends the content. A line
// holds at most 399 bytes: of a longer one the 400th byte is lost and the
// rest is read as the next line. The first empty line ends the content.
// A file over the limits of EventFileLimits.h (its stated length, the bytes
// that arrive, or its lines) ends at once and is marked too large.

#include "platform/core/TextFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zor::events {

inline constexpr std::size_t MaxLineBytes = 399;

class EventFileReader {
public:
    // Opens the file read-only, the path as given; ok() tells whether it
    // opened. Anything but a regular file (a named pipe, a device, a folder)
    // does not open, and the open never waits.
    explicit EventFileReader(const std::filesystem::path& path);
    EventFileReader(const EventFileReader&) = delete;
    EventFileReader& operator=(const EventFileReader&) = delete;

    bool ok() const { return file_.ok(); }

    // The next line without its line end; false once the content has ended.
    bool next(std::string& line);

    // The file proved to be over the limits: what was read of it does not count.
    bool tooLarge() const { return tooLarge_; }

private:
    bool nextLine(std::string& line);
    int get();  // the next byte, or -1 at the end of the file
    int peek(); // the next byte without taking it, or -1

    RegularFileReader file_;
    bool ended_ = false;
    bool tooLarge_ = false;
    std::uint64_t received_ = 0;
    std::size_t lines_ = 0;
    std::array<unsigned char, 64 * 1024> buf_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

} // namespace zor::events
