#include "events/core/EditedEventFile.h"

#include "events/core/EventFileLimits.h"

#include "platform/core/AppError.h"
#include "platform/core/PathText.h"
#include "platform/core/Utf8Form.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace zor::events {

namespace {

// The bytes of an event file within the limits, up to its first NUL byte
// (cut tells whether there was one).
ReadOutcome readEventFile(const std::filesystem::path& path, std::string& bytes, bool& cut, FileIdentity& identity)
{
    const ReadOutcome read = readRegularFileUpTo(path, bytes, MaxEventFileBytes, &identity, &cut);
    if (read == ReadOutcome::Read && countTextLines(bytes) > MaxEventFileLines) {
        bytes.clear();
        bytes.shrink_to_fit();
        identity = {};
        return ReadOutcome::TooLarge;
    }
    return read;
}

// The lines of the bytes read, in Windows-1251 form, and the first line end.
std::vector<std::string> linesOf(const std::string& bytes, TextEncoding encoding, std::string* lineEnd = nullptr)
{
    const std::string text = bytes.substr(std::min(textStart(encoding), bytes.size()));
    std::vector<std::string> lines = splitTextLines(text);
    if (isUtf8(encoding))
        for (std::string& line : lines)
            line = utf8form::fromUtf8(line);
    if (lineEnd) {
        const std::size_t at = text.find_first_of("\r\n");
        std::string end = "\r\n";
        if (at != std::string::npos && text[at] == '\n')
            end = "\n";
        else if (at != std::string::npos && !(at + 1 < text.size() && text[at + 1] == '\n'))
            end = "\r";
        lineEnd->swap(end);
    }
    return lines;
}

// The first character of the lines that Windows-1251 lacks, in UTF-8.
std::optional<std::string> firstCarried(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (const std::size_t at = utf8form::firstCarried(line); at != std::string::npos)
            return line.substr(at + 1, utf8form::charLength(line, at) - 1);
    return std::nullopt;
}

std::string tooLargeText(const std::filesystem::path& path, const char* outcome)
{
    return "Файл «" + utf8Of(path) + "» слишком велик (" + EventFileLimitsText + "): " + outcome;
}

} // namespace

std::vector<std::string> loadEventFileLines(const std::filesystem::path& path, TextEncoding* encoding)
{
    std::string bytes;
    bool cut = false;
    FileIdentity identity;
    switch (readEventFile(path, bytes, cut, identity)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Failed: throw AppError("Cannot open file " + utf8Of(path));
    case ReadOutcome::TooLarge: throw EventFileTooLarge(tooLargeText(path, "он не открыт"));
    }
    const TextEncoding read = detectTextEncoding(bytes);
    if (encoding)
        *encoding = read;
    return linesOf(bytes, read);
}

std::filesystem::path EditedEventFile::resolved(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p;
}

EditedEventFile::Load EditedEventFile::load(const std::filesystem::path& path, SortMode mode)
{
    path_ = path;
    mode_ = mode;
    whole_ = false;
    base_.clear();
    lines_.clear();
    edits_.clear();
    std::string bytes;
    bool cut = false;
    switch (readEventFile(path, bytes, cut, identity_)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Failed: throw AppError("Cannot open file " + utf8Of(path));
    case ReadOutcome::TooLarge: throw EventFileTooLarge(tooLargeText(path, "он не открыт"));
    }
    resolved_ = resolved(path);
    encoding_ = detectTextEncoding(bytes);
    base_ = linesOf(bytes, encoding_, &lineEnd_);
    sortEventLines(base_, mode);
    lines_ = base_;
    whole_ = !cut;
    return whole_ ? Load::Whole : Load::CutAtNul;
}

void EditedEventFile::put(int index, const std::string& bytes)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) {
        lines_.push_back(bytes);
        edits_.push_back({Edit::Kind::Append, {}, bytes});
        return;
    }
    std::string& line = lines_[static_cast<std::size_t>(index)];
    if (line == bytes)
        return;
    edits_.push_back({Edit::Kind::Replace, line, bytes});
    line = bytes;
}

bool EditedEventFile::erase(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lines_.size())
        return false;
    edits_.push_back({Edit::Kind::Erase, lines_[static_cast<std::size_t>(index)], {}});
    lines_.erase(lines_.begin() + index);
    return true;
}

void EditedEventFile::discardChanges()
{
    lines_ = base_;
    edits_.clear();
}

bool EditedEventFile::pathNowNamesAnotherFile() const
{
    return resolved(path_) != resolved_;
}

EditedEventFile::Reread EditedEventFile::rereadChanged() const
{
    Reread r;
    std::string bytes;
    bool cut = false;
    const ReadOutcome read = readEventFile(path_, bytes, cut, r.identity);
    if (read == ReadOutcome::TooLarge)
        throw EventFileTooLarge(tooLargeText(path_, "другая программа его изменила, он не записан"));
    if (read == ReadOutcome::Failed) {
        if (identifyFile(path_).exists || std::filesystem::exists(path_))
            throw AppError("Cannot open file " + utf8Of(path_));
        r.removed = true;
        r.identity = {};
        return r;
    }
    if (cut)
        throw AppError("Файл изменён другой программой и теперь содержит нулевой байт; он не записан: "
                       + utf8Of(path_));
    r.encoding = detectTextEncoding(bytes);
    r.fresh = linesOf(bytes, r.encoding, &r.lineEnd);
    sortEventLines(r.fresh, mode_);
    r.merged = r.fresh;
    std::vector<std::string>& merged = r.merged;
    for (const Edit& e : edits_) {
        const auto at = [&](const std::string& line) { return std::find(merged.begin(), merged.end(), line); };
        switch (e.kind) {
        case Edit::Kind::Append:
            merged.push_back(e.after);
            break;
        case Edit::Kind::Replace:
            if (auto it = at(e.before); it != merged.end())
                *it = e.after;
            else
                merged.push_back(e.after);
            break;
        case Edit::Kind::Erase:
            if (auto it = at(e.before); it != merged.end())
                merged.erase(it);
            break;
        }
    }
    return r;
}

EditedEventFile::Pending EditedEventFile::writeForSave() const
{
    Pending p;
    try {
        if (!whole_)
            throw AppError("Файл содержит нулевой байт и не будет изменён: " + utf8Of(path_));
        p.saved = Saved::Written;
        // Looking is no change: a file the user did not change keeps its bytes,
        // its line ends and its order, whatever the sort showed.
        const bool sameFile = identifyFile(path_) == identity_;
        if (sameFile && !changed()) {
            p.saved = Saved::Untouched;
            return p;
        }
        const std::vector<std::string>* lines = &lines_;
        FileIdentity expected = identity_;
        TextEncoding encoding = encoding_;
        const std::string* lineEnd = &lineEnd_;
        if (!sameFile) {
            p.reread = rereadChanged();
            const Reread& r = *p.reread;
            expected = r.identity;
            if (!r.removed) {
                if (!changed()) {
                    p.saved = Saved::Taken;
                    return p;
                }
                lines = &r.merged;
                encoding = r.encoding;
                lineEnd = &r.lineEnd;
            }
            p.saved = Saved::Merged;
        }
        p.written = writeFileAtomically(path_, bytesOf(*lines, encoding, *lineEnd), &expected);
        p.resolved = resolved(path_);
        p.base = *lines;
    } catch (...) {
        p.error = std::current_exception();
    }
    return p;
}

EditedEventFile::Saved EditedEventFile::save()
{
    Pending pending = writeForSave();
    return finishSave(pending);
}

EditedEventFile::Saved EditedEventFile::finishSave(Pending& p)
{
    // What was read again stands, whether or not the write then went through.
    if (p.reread) {
        Reread& r = *p.reread;
        identity_ = r.identity;
        if (!r.removed) {
            encoding_ = r.encoding;
            lineEnd_.swap(r.lineEnd);
            base_.swap(r.fresh);
            lines_.swap(r.merged);
        }
    }
    if (p.error)
        std::rethrow_exception(p.error);
    switch (p.saved) {
    case Saved::Untouched: return p.saved;
    case Saved::Taken: edits_.clear(); return p.saved;
    case Saved::Written:
    case Saved::Merged: break;
    }
    identity_ = p.written;
    resolved_ = std::move(p.resolved);
    base_.swap(p.base);
    edits_.clear();
    return p.saved;
}

std::string EditedEventFile::bytes() const
{
    return bytesOf(lines_, encoding_, lineEnd_);
}

std::string EditedEventFile::bytesOf(const std::vector<std::string>& lines, TextEncoding encoding,
                                     const std::string& lineEnd) const
{
    if (!isUtf8(encoding))
        if (const std::optional<std::string> c = firstCarried(lines))
            throw AppError(std::string(encoding == TextEncoding::Cp1251
                                           // A Windows-1251 file read again after a UTF-8 one at the same path.
                                           ? "Файл теперь в кодировке Windows-1251"
                                           : "Файл в кодировке Windows-1251 (после метки UTF-8)")
                           + ", а в строках есть символы, которых в ней нет («" + *c
                           + "»); он не записан: " + utf8Of(path_));
    if (encoding == TextEncoding::Cp1251)
        return joinTextLines(lines);
    std::string out(utf8Bom.substr(0, textStart(encoding)));
    for (const std::string& line : lines) {
        out += isUtf8(encoding) ? utf8form::toUtf8(line) : line;
        out += lineEnd;
    }
    return out;
}

} // namespace zor::events
