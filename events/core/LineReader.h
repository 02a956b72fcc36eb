#pragma once
// The line reader of both event scans. A line ends at CR LF or at a lone LF;
// a CR not followed by LF stays in the line. Byte 1A ends the content. A line
// holds at most 399 bytes: of a longer one the 400th byte is lost and the
// rest is read as the next line. The first empty line ends the content.
// A file over the limits of EventFileLimits.h (its stated length, the bytes
// that arrive, or its lines) ends at once and is marked too large.
// The file is read whole before its first line, so that its encoding can be
// told from all of its bytes (EventFileContent.h); it may be read in slices
// first. A UTF-8 file's lines are split at
// the same line ends and then given in their Windows-1251 form
// (platform/core/Utf8Form.h), where the 399-byte limit applies: a line gives
// what the Windows-1251 file of the same text gives. A character that
// Windows-1251 lacks is never cut: when the limit falls inside it, the whole
// character is what is lost. The mark of a file that has one is no text.

#include "events/core/EventFileContent.h"

#include "platform/core/TextEncoding.h"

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
    // Opens the file read-only, the path as given, and reads it whole; ok()
    // tells whether it opened. Anything but a regular file (a named pipe, a
    // device, a folder) does not open, and the open never waits.
    explicit EventFileReader(const std::filesystem::path& path);
    // The same, with the read left to load().
    struct InSlices {};
    EventFileReader(const std::filesystem::path& path, InSlices);
    EventFileReader(const EventFileReader&) = delete;
    EventFileReader& operator=(const EventFileReader&) = delete;

    bool ok() const { return file_.opened(); }

    // Reads about budget bytes more of the file (EventFileContent::load);
    // true once its lines can be given.
    bool load(std::size_t& budget);

    // The next line without its line end; false once the content has ended.
    // The rest of the file is read first when load() has not finished it.
    bool next(std::string& line);

    // The file proved to be over the limits: what was read of it does not count.
    bool tooLarge() const { return tooLarge_ || file_.tooLarge(); }

    // The bytes of the content (in its Windows-1251 form), once it is loaded.
    std::size_t size() const { return file_.text().size(); }

    // How the file's bytes read, once they are loaded.
    TextEncoding encoding() const { return file_.encoding(); }

private:
    bool nextLine(std::string& line);
    bool takeFileLine(); // the next line of the file, before the limit; false at the end

    void begin(); // once loaded

    EventFileContent file_;
    bool begun_ = false;
    bool ended_ = false;
    bool tooLarge_ = false; // for its lines
    std::size_t lines_ = 0;
    std::size_t pos_ = 0; // where the next file line begins in the text
    std::size_t nextLineFeed_ = 0;
    std::string_view fileLine_;   // the file line being given out, in Windows-1251 form
    std::size_t fileLinePos_ = 0; // how much of it is given out
    bool inFileLine_ = false;
    bool lastFileLine_ = false;   // nothing follows the file line being given out
};

} // namespace zor::events
