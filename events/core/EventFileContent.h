#pragma once
// The content of one event file, read and told apart in slices: the file's
// bytes, then, when they are UTF-8, their Windows-1251 form
// (platform/core/Utf8Form.h). The encoding is told from all of the bytes
// (platform/core/TextEncoding.h), so no line can be given before the whole
// file is in. A file over the limits of EventFileLimits.h (its stated length
// or the bytes that arrive) has no content and is marked too large.
//
// A file that changes while it is read (another version found at the path
// once its end is reached: a replacement, a write, a removal) is read again
// from its start as it is then, twice at most; one still changing after that
// is taken as the last read gave it. Once read, the content no longer
// depends on the file. A relative path is taken against the current
// directory of the moment the file opens, also when it is read again.

#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zor::events {

class EventFileContent {
public:
    // Opens the file read-only; the open never waits, and anything but a
    // regular file (a named pipe, a device, a folder) does not open.
    explicit EventFileContent(const std::filesystem::path& path);

    // Whether the file opened (the last time it was opened).
    bool opened() const { return opened_; }

    // Reads or converts about budget bytes, at least one, taking them off the
    // budget; true once the content is complete.
    bool load(std::size_t& budget);
    bool loaded() const { return phase_ == Phase::Loaded; }

    bool tooLarge() const { return tooLarge_; }

    // Of loaded content: how it was stored, the text (the bytes, or a UTF-8
    // file's Windows-1251 form), where its lines begin (after a mark that is
    // not taken as one), and where a UTF-8 file's own LF bytes stand in the
    // form, in order (byte 0A in the form may carry a character).
    TextEncoding encoding() const { return encoding_; }
    const std::string& text() const { return text_; }
    std::size_t start() const { return start_; }
    const std::vector<std::size_t>& lineFeeds() const { return lineFeeds_; }

private:
    enum class Phase { Reading, Converting, Loaded };

    void open();
    bool readSome(std::size_t& budget);    // true once the read is over
    bool convertSome(std::size_t& budget); // true once the form is made or ruled out
    void finish(bool validUtf8);
    void endEmpty(bool tooLarge);

    std::filesystem::path path_;
    std::optional<RegularFileReader> file_;
    int rereads_ = 0;
    Phase phase_ = Phase::Reading;
    bool opened_ = false;
    bool tooLarge_ = false;
    TextEncoding encoding_ = TextEncoding::Cp1251;
    std::string text_; // the bytes as they arrive; once loaded, the text
    std::size_t start_ = 0;
    std::vector<std::size_t> lineFeeds_;
    // The form being made, and the last slice of it.
    std::string form_;
    std::size_t converted_ = 0; // the bytes of text_ it stands for
    bool highByte_ = false;
    std::string piece_;
    std::vector<std::size_t> pieceFeeds_;
};

} // namespace zor::events
