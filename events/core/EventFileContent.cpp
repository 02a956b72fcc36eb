#include "events/core/EventFileContent.h"

#include "events/core/EventFileLimits.h"

#include "platform/core/Utf8Form.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace zor::events {

namespace {

constexpr int MaxRereads = 2;
// How far the buffer grows at a time past the stated length (a growing file).
constexpr std::size_t GrowthBytes = std::size_t(64) << 10;

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The path as the current directory now makes it, so that a read again
// finds the same file whatever the current directory has become.
std::filesystem::path fixed(const std::filesystem::path& path)
{
    if (path.empty() || path.is_absolute())
        return path;
    std::error_code ec;
    auto whole = std::filesystem::absolute(path, ec);
    return ec ? path : whole;
}

} // namespace

EventFileContent::EventFileContent(const std::filesystem::path& path) : path_(fixed(path))
{
    open();
}

void EventFileContent::open()
{
    file_.emplace(path_);
    opened_ = file_->ok();
    text_.clear();
    if (!opened_)
        return endEmpty(false);
    if (file_->size() > MaxEventFileBytes)
        return endEmpty(true);
    // Reserved, not filled: the pages are touched slice by slice as the bytes arrive.
    text_.reserve(static_cast<std::size_t>(file_->size()) + 1);
    phase_ = Phase::Reading;
}

bool EventFileContent::load(std::size_t& budget)
{
    budget = std::max<std::size_t>(budget, 1);
    while (phase_ != Phase::Loaded && budget > 0) {
        if (phase_ == Phase::Reading && readSome(budget)) {
            phase_ = Phase::Converting;
            form_.reserve(text_.size());
            converted_ = text_.starts_with(utf8Bom) ? utf8Bom.size() : 0;
        }
        if (phase_ == Phase::Converting && budget > 0)
            convertSome(budget);
    }
    return loaded();
}

bool EventFileContent::readSome(std::size_t& budget)
{
    const std::size_t have = text_.size();
    if (have > MaxEventFileBytes) {
        endEmpty(true); // grown past the limit since it was opened
        return false;
    }
    // Up to the stated length and one byte beyond, where the end should be;
    // past it, the buffer doubles.
    const auto stated = static_cast<std::size_t>(file_->size());
    const std::size_t chunk = have <= stated ? stated + 1 - have : std::max(have, GrowthBytes);
    const std::size_t want =
        std::min({chunk, std::max<std::size_t>(budget, 1), static_cast<std::size_t>(MaxEventFileBytes) + 1 - have});
    text_.resize(have + want);
    // A read that fails ends the content like the end of the file.
    const std::ptrdiff_t n = file_->read(text_.data() + have, want);
    text_.resize(have + static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0)));
    if (n > 0) {
        budget -= std::min(budget, static_cast<std::size_t>(n));
        return false;
    }
    if (rereads_ < MaxRereads && identifyFile(path_) != file_->identity()) {
        ++rereads_;
        open();
        return false;
    }
    file_.reset();
    return true;
}

bool EventFileContent::convertSome(std::size_t& budget)
{
    const std::string_view bytes(text_);
    std::size_t end = converted_ + std::min(bytes.size() - converted_, budget);
    // A slice ends after a whole character: no UTF-8 character has more than
    // three bytes after its first.
    for (int i = 0; i < 3 && end < bytes.size() && continuationByte(bytes[end]); ++i)
        ++end;
    bool high = false;
    if (!utf8form::fromValidUtf8(bytes.substr(converted_, end - converted_), piece_, pieceFeeds_, high)) {
        finish(false);
        return true;
    }
    if (form_.empty() && end == bytes.size()) {
        form_.swap(piece_); // the whole text in one slice is not copied again
        lineFeeds_.swap(pieceFeeds_);
    } else {
        for (const std::size_t lf : pieceFeeds_)
            lineFeeds_.push_back(form_.size() + lf);
        form_.append(piece_);
    }
    highByte_ = highByte_ || high;
    budget -= std::min(budget, end - converted_);
    converted_ = end;
    if (end < bytes.size())
        return false;
    finish(true);
    return true;
}

void EventFileContent::finish(bool validUtf8)
{
    const bool mark = text_.starts_with(utf8Bom);
    if (validUtf8 && (mark || highByte_)) {
        // The form stands in for the bytes.
        encoding_ = mark ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        text_ = std::move(form_);
        start_ = 0;
    } else {
        encoding_ = mark ? TextEncoding::Cp1251AfterBom : TextEncoding::Cp1251;
        start_ = mark ? utf8Bom.size() : 0;
        lineFeeds_ = {};
    }
    form_ = {};
    piece_ = {};
    pieceFeeds_ = {};
    phase_ = Phase::Loaded;
}

void EventFileContent::endEmpty(bool tooLarge)
{
    tooLarge_ = tooLarge;
    file_.reset();
    text_ = {};
    form_ = {};
    lineFeeds_ = {};
    phase_ = Phase::Loaded;
}

} // namespace zor::events
