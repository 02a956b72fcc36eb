#include "events/core/LineReader.h"

#include "events/core/EventFileLimits.h"

#include "platform/core/Utf8Form.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zor::events {

namespace {
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char EndOfContent = 0x1A;
} // namespace

EventFileReader::EventFileReader(const std::filesystem::path& path) : file_(path)
{
    std::size_t whole = SIZE_MAX;
    load(whole);
}

EventFileReader::EventFileReader(const std::filesystem::path& path, InSlices) : file_(path) {}

bool EventFileReader::load(std::size_t& budget)
{
    if (!begun_ && file_.load(budget))
        begin();
    return begun_;
}

void EventFileReader::begin()
{
    begun_ = true;
    ended_ = file_.tooLarge();
    pos_ = file_.start();
}

bool EventFileReader::next(std::string& line)
{
    std::size_t whole = SIZE_MAX;
    load(whole);
    if (!nextLine(line))
        return false;
    if (++lines_ > MaxEventFileLines) {
        tooLarge_ = ended_ = true;
        line.clear();
        return false;
    }
    return true;
}

bool EventFileReader::takeFileLine()
{
    const std::string& content = file_.text();
    const std::vector<std::size_t>& lineFeeds = file_.lineFeeds();
    if (lastFileLine_ || pos_ > content.size())
        return false;
    const char* begin = content.data() + pos_;
    const std::size_t left = content.size() - pos_;
    // The line ends at LF (a CR just before it goes with it) or at byte 1A
    // or the end of the file, after which nothing follows.
    std::size_t end = 0;
    if (isUtf8(file_.encoding())) {
        // The file's own LF bytes are noted; byte 1A is never part of a character.
        while (nextLineFeed_ < lineFeeds.size() && lineFeeds[nextLineFeed_] < pos_)
            ++nextLineFeed_;
        const std::size_t lf = nextLineFeed_ < lineFeeds.size() ? lineFeeds[nextLineFeed_] - pos_ : left;
        const void* sub = std::memchr(begin, EndOfContent, lf);
        end = sub ? static_cast<std::size_t>(static_cast<const char*>(sub) - begin) : lf;
    } else {
        while (end < left && begin[end] != LF && begin[end] != EndOfContent)
            ++end;
    }
    std::size_t textEnd = end;
    if (end < left && begin[end] == LF) {
        if (end > 0 && begin[end - 1] == CR)
            --textEnd;
        pos_ += end + 1;
    } else {
        lastFileLine_ = true;
        pos_ = content.size() + 1;
    }
    fileLine_ = std::string_view(begin, textEnd);
    fileLinePos_ = 0;
    inFileLine_ = true;
    return true;
}

bool EventFileReader::nextLine(std::string& line)
{
    line.clear();
    if (ended_)
        return false;
    if (!inFileLine_ && !takeFileLine()) {
        ended_ = true;
        return false;
    }
    const std::string_view rest = fileLine_.substr(fileLinePos_);
    if (rest.size() <= MaxLineBytes) {
        line.assign(rest);
        inFileLine_ = false;
    } else {
        // Of a longer line the 400th byte is lost and what follows it is the
        // next line; a carried character is never cut, it is lost whole.
        std::size_t cut = 0;
        if (isUtf8(file_.encoding())) {
            while (true) {
                const std::size_t n = utf8form::charLength(rest, cut);
                if (cut + n > MaxLineBytes)
                    break;
                cut += n;
            }
        } else {
            cut = MaxLineBytes;
        }
        line.assign(rest.substr(0, cut));
        fileLinePos_ += cut + utf8form::charLength(rest, cut);
        if (fileLinePos_ == fileLine_.size() && lastFileLine_) {
            inFileLine_ = false;
            ended_ = true; // nothing after the lost byte
        }
    }
    if (line.empty()) {
        ended_ = true; // the first empty line ends the content
        return false;
    }
    if (!inFileLine_ && lastFileLine_)
        ended_ = true;
    return true;
}

} // namespace zor::events
