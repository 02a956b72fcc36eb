#include "events/core/LineReader.h"

#include "events/core/EventFileLimits.h"

#include <algorithm>

namespace zor::events {

namespace {
constexpr int CR = 0x0D;
constexpr int LF = 0x0A;
constexpr int EndOfContent = 0x1A;
} // namespace

EventFileReader::EventFileReader(const std::filesystem::path& path) : file_(path)
{
    if (file_.ok() && file_.size() > MaxEventFileBytes)
        tooLarge_ = ended_ = true;
}

int EventFileReader::peek()
{
    if (pos_ == len_) {
        // A read that fails ends the content like the end of the file.
        const std::ptrdiff_t n = file_.read(reinterpret_cast<char*>(buf_.data()), buf_.size());
        pos_ = 0;
        len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        received_ += len_;
        if (received_ > MaxEventFileBytes) {
            // Grown past the limit since it was opened.
            tooLarge_ = ended_ = true;
            len_ = 0;
        }
        if (len_ == 0)
            return -1;
    }
    return buf_[pos_];
}

int EventFileReader::get()
{
    const int b = peek();
    if (b >= 0)
        ++pos_;
    return b;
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

bool EventFileReader::nextLine(std::string& line)
{
    line.clear();
    if (ended_)
        return false;
    for (;;) {
        // Ordinary bytes in one go while the line has room; the byte-wise
        // rules below decide everything else.
        if (pos_ < len_ && line.size() < MaxLineBytes) {
            const std::size_t n = std::min(len_ - pos_, MaxLineBytes - line.size());
            const unsigned char* p = buf_.data() + pos_;
            std::size_t i = 0;
            while (i < n && p[i] != CR && p[i] != LF && p[i] != EndOfContent)
                ++i;
            line.append(reinterpret_cast<const char*>(p), i);
            pos_ += i;
        }
        const int b = get();
        if (b < 0 || b == EndOfContent) {
            // The part before the end still counts as a line; nothing follows.
            ended_ = true;
            return !line.empty();
        }
        if (b == LF)
            break;
        if (b == CR && peek() == LF) {
            get();
            break;
        }
        if (line.size() == MaxLineBytes) {
            // This is the 400th byte: it is lost, and what follows it is the next line.
            return true;
        }
        line.push_back(static_cast<char>(b));
    }
    if (line.empty())
        ended_ = true; // the first empty line ends the content
    return !line.empty();
}

} // namespace zor::events
