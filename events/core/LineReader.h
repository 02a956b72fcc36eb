#pragma once
// The line reader of both event scans. A line ends at CR LF or at a lone LF;
// a CR not followed by LF stays in the line. Byte 1A ends the content. A line
// holds at most 399 bytes: of a longer one the 400th byte is lost and the
// rest is read as the next line. The first empty line ends the content.
// A file over the limits of EventFileLimits.h (its stated length, the bytes
// that arrive, or its lines) ends at once and is marked too large.
// The file is read whole, so that its encoding can be told from all of its
// bytes (platform/core/TextEncoding.h). A UTF-8 file's lines are split at
// the same line ends and then given in their Windows-1251 form
// (platform/core/Utf8Form.h), where the 399-byte limit applies: a line gives
// what the Windows-1251 file of the same text gives. A character that
// Windows-1251 lacks is never cut: when the limit falls inside it, the whole
// character is what is lost. The mark of a file that has one is no text.

#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

    // How the file's bytes read.
    TextEncoding encoding() const { return encoding_; }

private:
    bool nextLine(std::string& line);
    bool takeFileLine(); // the next line of the file, before the limit; false at the end

    RegularFileReader file_;
    TextEncoding encoding_ = TextEncoding::Cp1251;
    bool ended_ = false;
    bool tooLarge_ = false;
    std::size_t lines_ = 0;
    std::string content_;         // the bytes, or a UTF-8 file's Windows-1251 form
    std::size_t pos_ = 0;         // where the next file line begins in content_
    std::vector<std::size_t> lineFeeds_; // of a UTF-8 file: where its own LF bytes stand in the form
    std::size_t nextLineFeed_ = 0;
    std::string_view fileLine_;   // the file line being given out, in Windows-1251 form
    std::size_t fileLinePos_ = 0; // how much of it is given out
    bool inFileLine_ = false;
    bool lastFileLine_ = false;   // nothing follows the file line being given out
};

} // namespace zor::events
