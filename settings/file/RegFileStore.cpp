#include "settings/file/RegFileStore.h"

#include "platform/core/AppError.h"
#include "platform/core/KeyPath.h"
#include "platform/core/PathText.h"
#include "platform/core/TextFile.h"
#include "settings/file/RegDocument.h"

#include <unordered_set>
#include <utility>

namespace zor::settings {

namespace fs = std::filesystem;

namespace {

// What tells one set of lines from another in what was told already.
std::string numbersKey(const std::vector<std::size_t>& numbers)
{
    std::string out;
    for (const std::size_t n : numbers)
        out += std::to_string(n) + ',';
    return out;
}

enum class FileState {
    Missing,    // no file yet: an empty store
    Readable,   // text of an accepted form
    NotText,    // no text, or keys nested too deep: read as empty; moved aside at the first write
    Unopenable, // there but not to be read (a folder, no permission, too large): read as empty, never written
};

} // namespace

struct RegFileStore::Cache {
    bool valid = false;
    FileIdentity id;
    FileState state = FileState::Missing;
    RegDocument doc;
    std::unordered_set<std::string> pending; // keys opened "creating them", lower-case, with their parents
    std::unordered_set<std::string> told;    // what the notices have said already
    std::vector<StoreNotice> notices;
    std::function<void()> listener;
    LinkQuestion askLink;

    void notify(const std::string& what, StoreNotice notice)
    {
        if (!told.insert(what).second)
            return;
        const bool first = notices.empty();
        notices.push_back(std::move(notice));
        if (first && listener)
            listener();
    }

    // Tells the lines not understood that were not told yet, and a missing header.
    void tellProblems(const fs::path& file)
    {
        std::vector<std::size_t> numbers;
        for (const auto& [line, text] : doc.illegalLines())
            if (told.insert("line\n" + text).second)
                numbers.push_back(line);
        if (!numbers.empty()) {
            const std::string key = "lines\n" + std::to_string(id.inode) + '\n' + numbersKey(numbers);
            notify(key, {StoreNotice::Kind::LinesNotUnderstood, utf8Of(file), std::move(numbers), {}});
        }
        if (doc.headerMissing())
            notify("header\n" + std::to_string(id.inode), {StoreNotice::Kind::HeaderMissing, utf8Of(file), {}, {}});
    }

    void tellUnopenable(const fs::path& file)
    {
        notify("unopenable", {StoreNotice::Kind::FileUnopenable, utf8Of(file), {}, {}});
    }

    // The document of the file as it is now; parsed again only when the file changed.
    void refresh(const fs::path& file)
    {
        PathKind kind = PathKind::Nothing;
        const FileIdentity now = identifyFile(file, kind);
        if (kind != PathKind::RegularFile) {
            const bool missing = kind == PathKind::Nothing;
            if (!(valid && state == FileState::Missing && missing))
                doc = RegDocument{};
            valid = true;
            id = FileIdentity{};
            state = missing ? FileState::Missing : FileState::Unopenable;
            if (!missing)
                tellUnopenable(file);
            return;
        }
        if (valid && state != FileState::Missing && now == id)
            return;
        valid = true;
        doc = RegDocument{};
        // Only a plain file is opened, so that reading never waits on a pipe or a device.
        std::string bytes;
        FileIdentity read;
        const ReadOutcome outcome = readRegularFileUpTo(file, bytes, MaxReadBytes, &read);
        if (outcome != ReadOutcome::Read) {
            id = now;
            state = FileState::Unopenable;
            if (outcome == ReadOutcome::TooLarge)
                notify("too large\n" + std::to_string(id.inode) + '\n' + std::to_string(id.modifiedNs),
                       {StoreNotice::Kind::FileTooLarge, utf8Of(file), {}, {}});
            else
                tellUnopenable(file);
            return;
        }
        id = read;
        adopt(file, bytes);
    }

    void adopt(const fs::path& file, const std::string& bytes)
    {
        RegDocument::Refusal refusal;
        std::optional<RegDocument> parsed = RegDocument::fromBytes(bytes, &refusal);
        if (!parsed) {
            state = FileState::NotText;
            const std::string version = std::to_string(id.inode) + '\n' + std::to_string(id.modifiedNs);
            if (refusal.kind == RegDocument::Refusal::Kind::TooDeep)
                notify("too deep\n" + version, {StoreNotice::Kind::FileTooDeep, utf8Of(file), {refusal.line}, {}});
            else
                notify("not text\n" + version, {StoreNotice::Kind::FileNotText, utf8Of(file), {}, {}});
            return;
        }
        state = FileState::Readable;
        doc = std::move(*parsed);
        tellProblems(file);
    }

    bool exists(const std::string& below)
    {
        return below.empty() || doc.hasKey(below) || pending.count(keypath::lower(below)) > 0;
    }

    // Applies the change to the file as it is now and writes it when
    // something changed. A file that is no text is first moved aside (the
    // change then goes into a new file); one that cannot be opened is never
    // written, so that nothing the user had is replaced unseen.
    template <typename F>
    bool modify(const fs::path& file, F change)
    {
        refresh(file);
        if (state == FileState::Unopenable)
            return false;
        if (state == FileState::NotText) {
            const std::optional<fs::path> kept = moveAside(file, ".unreadable");
            if (!kept)
                return false;
            notify("kept\n" + utf8Of(*kept), {StoreNotice::Kind::MovedAside, utf8Of(file), {}, utf8Of(*kept)});
            doc = RegDocument{};
            state = FileState::Missing;
            id = FileIdentity{};
        }
        const bool wasEightBit = doc.eightBit();
        const FileIdentity before = id;
        if (!change(doc))
            return true;
        const bool widened = wasEightBit && !doc.eightBit();
        const std::string bytes = doc.bytesToWrite();
        valid = false;
        std::error_code ec;
        if (file.has_parent_path())
            fs::create_directories(file.parent_path(), ec);
        if (ec)
            return false;
        FileIdentity written;
        // The version just read: one written meanwhile is not replaced unseen.
        const FileIdentity expected = id;
        try {
            writeAskingAboutLinks([&] { written = writeFileAtomically(file, bytes, &expected); }, askLink);
        } catch (const AppError&) {
            return false;
        }
        // What was written is what the file holds now.
        valid = true;
        id = written;
        adopt(file, bytes);
        if (widened)
            notify("version 5\n" + std::to_string(before.inode) + '\n' + std::to_string(before.modifiedNs),
                   {StoreNotice::Kind::RewrittenInUtf16, utf8Of(file), {}, {}});
        return true;
    }
};

RegFileStore::RegFileStore(fs::path file) : file_(std::move(file)), cache_(std::make_unique<Cache>()) {}

RegFileStore::~RegFileStore() = default;

void RegFileStore::setLinkQuestion(LinkQuestion ask)
{
    cache_->askLink = std::move(ask);
}

std::vector<StoreNotice> RegFileStore::takeNotices()
{
    return std::exchange(cache_->notices, {});
}

void RegFileStore::setNoticeListener(std::function<void()> listener)
{
    cache_->listener = std::move(listener);
}

bool RegFileStore::openKey(const std::string& path, bool create)
{
    Cache& c = *cache_;
    c.refresh(file_);
    const std::vector<std::string> parts = keypath::split(path);
    const std::string below = RegDocument::belowRoot(parts);
    if (c.exists(below))
        return true;
    if (!create || !RegDocument::writable(parts) || c.state == FileState::Unopenable || !canCreateFile(file_))
        return false;
    // Kept in memory only: the key reaches the file with its first value.
    std::string key;
    for (const std::string& part : parts) {
        key += key.empty() ? part : '\\' + part;
        c.pending.insert(keypath::lower(key));
    }
    return true;
}

bool RegFileStore::createKey(const std::string& path)
{
    return apply(StoreBatch().createKey(path)).ok();
}

std::vector<std::string> RegFileStore::valueNames(const std::string& path)
{
    cache_->refresh(file_);
    return cache_->doc.valueNames(RegDocument::belowRoot(keypath::split(path)));
}

std::optional<StoredValue> RegFileStore::value(const std::string& path, const std::string& name)
{
    cache_->refresh(file_);
    if (const StoredValue* v = cache_->doc.value(RegDocument::belowRoot(keypath::split(path)), name))
        return *v;
    return std::nullopt;
}

bool RegFileStore::setText(const std::string& path, const std::string& name, const std::string& text)
{
    return apply(StoreBatch().setText(path, name, text)).ok();
}

void RegFileStore::deleteValue(const std::string& path, const std::string& name)
{
    apply(StoreBatch().deleteValue(path, name));
}

BatchResult RegFileStore::apply(const StoreBatch& batch)
{
    const std::vector<StoreBatch::Edit>& edits = batch.edits();
    std::vector<std::vector<std::string>> parts;
    parts.reserve(edits.size());
    bool onlyRemovals = true;
    std::optional<std::size_t> firstWrite;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        parts.push_back(keypath::split(edits[i].path));
        if (!RegDocument::holdable(edits[i], parts.back()))
            return {i};
        if (edits[i].op != StoreBatch::Op::DeleteValue) {
            onlyRemovals = false;
            if (!firstWrite)
                firstWrite = i;
        }
    }
    if (edits.empty())
        return {};

    Cache& c = *cache_;
    c.refresh(file_);
    // Nothing to remove from a store that reads as empty: no write, no file moved aside.
    if (onlyRemovals && c.state != FileState::Readable)
        return {};

    RegDocument::BatchChanges changes;
    const bool written = c.modify(file_, [&](RegDocument& doc) {
        changes = doc.apply(batch, parts);
        return changes.any();
    });
    if (written)
        return {};
    // Where the edits one by one would have failed first.
    return {changes.firstChange    ? changes.firstChange
            : changes.firstRemoval ? changes.firstRemoval
            : firstWrite           ? firstWrite
                                   : std::size_t{0}};
}

} // namespace zor::settings
