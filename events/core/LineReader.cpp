#include "events/core/LineReader.h"

#include "events/core/EventFileLimits.h"

#include "platform/core/Utf8Form.h"

#include <algorithm>
#include <cstring>

namespace zor::events {

namespace {
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char EndOfContent = 0x1A;
} // namespace

EventFileReader::EventFileReader(const std::filesystem::path& path) : file_(path)
{
    if (!file_.ok())
        return;
    if (file_.size() > MaxEventFileBytes) {
        tooLarge_ = ended_ = true;
        return;
    }
    content_.resize(static_cast<std::size_t>(file_.size()) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == content_.size()) {
            if (content_.size() > MaxEventFileBytes) {
                // Grown past the limit since it was opened.
                tooLarge_ = ended_ = true;
                content_.clear();
                content_.shrink_to_fit();
                return;
            }
            content_.resize(std::min<std::size_t>(content_.size() * 2, MaxEventFileBytes + 1));
        }
        // A read that fails ends the content like the end of the file.
        const std::ptrdiff_t n = file_.read(content_.data() + have, content_.size() - have);
        if (n <= 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    content_.resize(have);
    // One pass tells UTF-8 and makes its Windows-1251 form, which then
    // stands in for the bytes; the file's own LF bytes are noted on the way,
    // since byte 0A in the form may carry a character.
    const bool mark = content_.starts_with(utf8Bom);
    const std::string_view text = std::string_view(content_).substr(mark ? utf8Bom.size() : 0);
    std::string form;
    bool high = false;
    if (utf8form::fromValidUtf8(text, form, lineFeeds_, high) && (mark || high)) {
        encoding_ = mark ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        content_ = std::move(form);
    } else {
        encoding_ = mark ? TextEncoding::Cp1251AfterBom : TextEncoding::Cp1251;
        pos_ = mark ? utf8Bom.size() : 0;
        lineFeeds_.clear();
        lineFeeds_.shrink_to_fit();
    }
}

bool EventFileReader::next(std::string& line)
{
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
    if (lastFileLine_ || pos_ > content_.size())
        return false;
    const char* begin = content_.data() + pos_;
    const std::size_t left = content_.size() - pos_;
    // The line ends at LF (a CR just before it goes with it) or at byte 1A
    // or the end of the file, after which nothing follows.
    std::size_t end = 0;
    if (isUtf8(encoding_)) {
        // The file's own LF bytes are noted; byte 1A is never part of a character.
        while (nextLineFeed_ < lineFeeds_.size() && lineFeeds_[nextLineFeed_] < pos_)
            ++nextLineFeed_;
        const std::size_t lf = nextLineFeed_ < lineFeeds_.size() ? lineFeeds_[nextLineFeed_] - pos_ : left;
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
        pos_ = content_.size() + 1;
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
        if (isUtf8(encoding_)) {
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
