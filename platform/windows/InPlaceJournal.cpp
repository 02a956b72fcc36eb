#include "platform/windows/InPlaceJournal.h"

#include "platform/core/RecoveryCopy.h"
#include "platform/windows/FileHandles.h"

#include <system_error>
#include <vector>

namespace zor {

namespace fs = std::filesystem;

namespace {

// This system's format of the copies (platform/core/RecoveryCopy.h); the
// path in them is UTF-8.
constexpr std::string_view Magic = "ZORSAVEW";

// The names are ASCII, so each character widens as it is.
std::wstring widened(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

enum class Finish { Written, NotThatFile, Failed };

// Writes a whole copy's content into its file when the path still names that
// very file (never through a link put there meanwhile).
Finish finish(const recoverycopy::Parsed& copy)
{
    const fs::path path(std::u8string(copy.target.path.begin(), copy.target.path.end()));
    const WinHandle h = openPath(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, false);
    HandleFacts facts;
    if (!h.ok() || !factsOf(h.get(), facts, &path) || !facts.identity.exists || isNameLink(facts)
        || facts.identity.device != copy.target.device || facts.identity.inode != copy.target.inode)
        return Finish::NotThatFile;
    return overwriteContent(h.get(), facts.identity.size, copy.content) == Overwrite::Done ? Finish::Written
                                                                                           : Finish::Failed;
}

bool seekTo(HANDLE h, std::uint64_t at)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(at);
    return ::SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != 0;
}

// Sets the file's length; a longer one takes its space on the disk now.
bool resize(HANDLE h, std::uint64_t size)
{
    return seekTo(h, size) && ::SetEndOfFile(h) != 0;
}

} // namespace

std::optional<InPlaceJournal> InPlaceJournal::record(const fs::path& path, const FileIdentity& id,
                                                     std::string_view bytes)
{
    const fs::path folder = recoveryFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::u8string target8 = fs::absolute(path, ec).lexically_normal().u8string();
    if (ec)
        return std::nullopt;
    const std::string target(target8.begin(), target8.end());
    const recoverycopy::Frame frame = recoverycopy::frame(Magic, {id.device, id.inode, target}, bytes);

    // Written under a name of its own and renamed: an older copy of the same
    // file stays whole until this one is.
    const std::wstring name = widened(recoverycopy::nameFor(id.device, id.inode));
    const fs::path copy = folder / name;
    const fs::path temp = folder / (L"." + name + L"." + std::to_wstring(::GetCurrentProcessId()));
    WinHandle h(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok())
        return std::nullopt;
    const std::uint64_t total = frame.head.size() + bytes.size() + frame.tail.size();
    const bool ok = resize(h.get(), total) && seekTo(h.get(), 0) && writeAllTo(h.get(), frame.head)
                    && writeAllTo(h.get(), bytes) && writeAllTo(h.get(), frame.tail) && ::FlushFileBuffers(h.get());
    h.close();
    if (!ok || !::MoveFileExW(temp.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temp.c_str());
        return std::nullopt;
    }
    return InPlaceJournal(copy);
}

void InPlaceJournal::discard()
{
    ::DeleteFileW(copy_.c_str());
}

Overwrite overwriteContent(HANDLE h, std::uint64_t oldSize, std::string_view bytes)
{
    // A longer content: the file is lengthened first (its content kept, the
    // space taken), and cut back when that or the first write fails.
    const bool longer = bytes.size() > oldSize;
    const auto untouched = [&] {
        if (longer)
            (void)resize(h, oldSize);
        return Overwrite::Untouched;
    };
    if (longer && !resize(h, bytes.size()))
        return untouched();
    if (!seekTo(h, 0))
        return untouched();
    std::size_t written = 0;
    if (!writeAllTo(h, bytes, &written))
        return written == 0 ? untouched() : Overwrite::Partial;
    if (!resize(h, bytes.size()) || !::FlushFileBuffers(h))
        return Overwrite::Partial;
    return Overwrite::Done;
}

int finishInterruptedSaves()
{
    const fs::path folder = recoveryFolder();
    const std::wstring suffix = widened(recoverycopy::Suffix);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L".." && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    int finished = 0;
    for (const std::wstring& name : names) {
        const fs::path copy = folder / name;
        // A copy still under its first name is one that its save never
        // renamed: that save was killed before it touched the file.
        if (name.starts_with(L".")) {
            ::DeleteFileW(copy.c_str());
            continue;
        }
        if (!name.ends_with(suffix))
            continue;
        std::string bytes;
        if (readRegularFileUpTo(copy, bytes, 2 * MaxReadBytes) != ReadOutcome::Read)
            continue;
        const std::optional<recoverycopy::Parsed> recorded = recoverycopy::parse(Magic, bytes);
        const Finish done = recorded ? finish(*recorded) : Finish::NotThatFile;
        if (done == Finish::Failed)
            continue; // kept for the next start
        finished += done == Finish::Written;
        ::DeleteFileW(copy.c_str());
    }
    return finished;
}

} // namespace zor
