#include "platform/windows/InPlaceJournal.h"

#include "platform/core/UserData.h"
#include "platform/windows/FileHandles.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace zor {

namespace fs = std::filesystem;

namespace {

// A copy: the magic, the file's volume serial and file index, the lengths of
// the path (UTF-8) and of the content, the path, the content, and the
// checksum of all that.
constexpr std::string_view Magic = "ZORSAVEW";
constexpr std::size_t HeaderSize = Magic.size() + 4 * sizeof(std::uint64_t);
constexpr std::size_t ChecksumSize = sizeof(std::uint64_t);
constexpr std::wstring_view CopySuffix = L".save";

// FNV-1a: enough to tell a copy cut short or written in part from a whole one.
class Checksum {
public:
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void putNumber(std::string& out, std::uint64_t n)
{
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    out.append(bytes, sizeof n);
}

std::uint64_t numberAt(std::string_view bytes, std::size_t at)
{
    std::uint64_t n = 0;
    std::memcpy(&n, bytes.data() + at, sizeof n);
    return n;
}

// The copy of one file is named after its volume and file index: a newer
// save of the file replaces an older one's copy.
std::wstring copyNameOf(const FileIdentity& id)
{
    wchar_t name[64];
    std::swprintf(name, 64, L"%llx-%llx", static_cast<unsigned long long>(id.device),
                  static_cast<unsigned long long>(id.inode));
    return name + std::wstring(CopySuffix);
}

struct Recorded {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    fs::path path;
    std::string_view content;
};

std::optional<Recorded> parse(std::string_view bytes)
{
    if (bytes.size() < HeaderSize + ChecksumSize || bytes.substr(0, Magic.size()) != Magic)
        return std::nullopt;
    const std::uint64_t pathLength = numberAt(bytes, Magic.size() + 16);
    const std::uint64_t contentLength = numberAt(bytes, Magic.size() + 24);
    const std::size_t body = bytes.size() - HeaderSize - ChecksumSize;
    if (pathLength > body || contentLength != body - pathLength)
        return std::nullopt;
    Checksum sum;
    sum.add(bytes.substr(0, bytes.size() - ChecksumSize));
    if (sum.value() != numberAt(bytes, bytes.size() - ChecksumSize))
        return std::nullopt;
    Recorded r;
    r.device = numberAt(bytes, Magic.size());
    r.inode = numberAt(bytes, Magic.size() + 8);
    const std::string_view utf8 = bytes.substr(HeaderSize, pathLength);
    r.path = fs::path(std::u8string(utf8.begin(), utf8.end()));
    r.content = bytes.substr(HeaderSize + pathLength, contentLength);
    return r;
}

enum class Finish { Written, NotThatFile, Failed };

// Writes a whole copy's content into its file when the path still names that
// very file (never through a link put there meanwhile).
Finish finish(const Recorded& copy)
{
    const WinHandle h = openPath(copy.path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, false);
    HandleFacts facts;
    if (!h.ok() || !factsOf(h.get(), facts, &copy.path) || !facts.identity.exists || isNameLink(facts)
        || facts.identity.device != copy.device || facts.identity.inode != copy.inode)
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

fs::path recoveryFolder()
{
    return perUserDataDir() / "unfinished-saves";
}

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
    std::string head(Magic);
    putNumber(head, id.device);
    putNumber(head, id.inode);
    putNumber(head, target.size());
    putNumber(head, bytes.size());
    head += target;
    Checksum sum;
    sum.add(head);
    sum.add(bytes);
    std::string tail;
    putNumber(tail, sum.value());

    // Written under a name of its own and renamed: an older copy of the same
    // file stays whole until this one is.
    const std::wstring name = copyNameOf(id);
    const fs::path copy = folder / name;
    const fs::path temp = folder / (L"." + name + L"." + std::to_wstring(::GetCurrentProcessId()));
    WinHandle h(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok())
        return std::nullopt;
    const std::uint64_t total = head.size() + bytes.size() + tail.size();
    const bool ok = resize(h.get(), total) && seekTo(h.get(), 0) && writeAllTo(h.get(), head)
                    && writeAllTo(h.get(), bytes) && writeAllTo(h.get(), tail) && ::FlushFileBuffers(h.get());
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
        if (!name.ends_with(CopySuffix))
            continue;
        std::string bytes;
        if (readRegularFileUpTo(copy, bytes, 2 * MaxReadBytes) != ReadOutcome::Read)
            continue;
        const std::optional<Recorded> recorded = parse(bytes);
        const Finish done = recorded ? finish(*recorded) : Finish::NotThatFile;
        if (done == Finish::Failed)
            continue; // kept for the next start
        finished += done == Finish::Written;
        ::DeleteFileW(copy.c_str());
    }
    return finished;
}

} // namespace zor
