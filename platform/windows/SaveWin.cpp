// The atomic save on Windows: a new file beside the old one, flushed, then
// put in its place in one step; a file with further hard links, or one in a
// folder that takes no new files, written in place behind a recovery copy.
#include "platform/core/TextFile.h"

#include "platform/core/PathText.h"
#include "platform/windows/FileHandles.h"
#include "platform/windows/InPlaceJournal.h"
#include "platform/windows/LinkTarget.h"

#include <aclapi.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace zor {

namespace fs = std::filesystem;

namespace {

// The attributes a save keeps; read-only is refused before, and the rest
// (compression, sparse, the reparse point) belong to how a file is stored.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

constexpr std::size_t TempLetters = 6;

// The name of a temporary file that a save of the file called name makes:
// ".", the name, ".", then six letters or digits.
bool isTempNameOf(std::wstring_view entry, std::wstring_view name)
{
    if (entry.size() != 2 + name.size() + TempLetters || entry[0] != L'.' || entry.substr(1, name.size()) != name
        || entry[1 + name.size()] != L'.')
        return false;
    const std::wstring_view tail = entry.substr(entry.size() - TempLetters);
    return std::all_of(tail.begin(), tail.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
    });
}

std::int64_t ticksOf(FILETIME t)
{
    return static_cast<std::int64_t>((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// Removes the temporary files that earlier saves of the file called name left
// in the folder when they were killed before the replacement. One written to
// within the last minute may belong to a save still under way and is kept; so
// is anything that is not a plain file.
void removeStaleTemps(const fs::path& dir, const std::wstring& name)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((dir / (L"." + name + L".*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    constexpr std::int64_t Minute = 60LL * 10000000;
    do {
        if (!isTempNameOf(found.cFileName, name)
            || (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        if (ticksOf(now) - ticksOf(found.ftLastWriteTime) > Minute)
            ::DeleteFileW((dir / found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Creates a new temporary file for the file called name in the folder, with
// the attributes given; its path goes to tempPath.
WinHandle makeTemp(const fs::path& dir, const std::wstring& name, DWORD attributes, fs::path& tempPath)
{
    static constexpr wchar_t Letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, std::size(Letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring tempName = L"." + name + L".";
        for (std::size_t i = 0; i < TempLetters; ++i)
            tempName += Letters[pick(random)];
        tempPath = dir / tempName;
        WinHandle h(::CreateFileW(tempPath.c_str(), GENERIC_WRITE | WRITE_DAC | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  CREATE_NEW, attributes, nullptr));
        if (h.ok() || ::GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return WinHandle();
}

// Gives the new file the old one's access control list, inherited or its
// own, as the system would keep it for the old file.
bool takeAccessList(HANDLE from, HANDLE to)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                          &descriptor)
        != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION
        | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD set = ::SetSecurityInfo(to, SE_FILE_OBJECT, which, nullptr, nullptr, dacl, nullptr);
    ::LocalFree(descriptor);
    return set == ERROR_SUCCESS;
}

// Puts the old file's attributes back on what now stands at the path, when
// the replacement did not keep them.
void restoreAttributes(const fs::path& path, DWORD attributes)
{
    const WinHandle h = openPath(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, false);
    HandleFacts facts;
    if (!h.ok() || !factsOf(h.get(), facts) || (facts.attributes & KeptAttributes) == (attributes & KeptAttributes))
        return;
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(h.get(), FileBasicInfo, &basic, sizeof basic))
        return;
    basic.FileAttributes = (facts.attributes & ~KeptAttributes) | (attributes & KeptAttributes);
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(h.get(), FileBasicInfo, &basic, sizeof basic);
}

// Writes the bytes over the file's own content, for files that a replacement
// would change in more than their content: the file stays the one it was,
// with its links, and is never torn (the recovery copy; see InPlaceJournal).
FileIdentity writeInPlace(HANDLE h, const FileIdentity& old, const fs::path& path, const fs::path& shown,
                          const std::string& bytes, const std::function<AppError()>& fail)
{
    std::optional<InPlaceJournal> journal = InPlaceJournal::record(path, old, bytes);
    if (!journal)
        throw fail();
    switch (overwriteContent(h, old.size, bytes)) {
    case Overwrite::Done: break;
    case Overwrite::Untouched: journal->discard(); throw fail();
    case Overwrite::Partial:
        throw UnfinishedSaveError("Файл записан не полностью: " + utf8Of(shown)
                                  + ". Новое содержимое сохранено и будет записано в него при следующем запуске "
                                    "программы");
    }
    journal->discard();
    HandleFacts facts;
    if (!factsOf(h, facts))
        throw fail();
    return facts.identity;
}

// What the name holds now, never through a link.
FileIdentity identityAtName(const fs::path& path)
{
    const WinHandle h = openPath(path, FILE_READ_ATTRIBUTES, false);
    HandleFacts facts;
    if (!h.ok() || !factsOf(h.get(), facts, &path) || isNameLink(facts))
        return {};
    return facts.identity;
}

enum class Step { Done, Raced };

FileIdentity save(const fs::path& path, const fs::path& shown, const std::string& bytes, const FileIdentity* expected,
                  bool mayFollow);

// One attempt; Raced when the name changed under the save between its check
// and its replacement, which then did nothing.
Step saveOnce(const fs::path& path, const fs::path& shown, const std::string& bytes, const FileIdentity* expected,
              bool mayFollow, FileIdentity& result)
{
    const std::function<AppError()> fail = [&] { return AppError("Cannot create file " + utf8Of(shown)); };
    const std::wstring name = path.filename().native();
    if (name.empty() || name == L"." || name == L".." || isDevicePath(path))
        throw fail();
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(L".");

    // The name itself, a link not followed: what is checked is what is written.
    const WinHandle at = openPath(path, FILE_READ_ATTRIBUTES | READ_CONTROL, false);
    const DWORD openError = at.ok() ? ERROR_SUCCESS : ::GetLastError();
    if (!at.ok() && openError != ERROR_FILE_NOT_FOUND)
        throw fail();
    HandleFacts old;
    if (at.ok() && !factsOf(at.get(), old, &path))
        throw fail(); // a device or a pipe is never replaced
    if (at.ok() && isNameLink(old)) {
        const fs::path target = linkTarget(path);
        if (!mayFollow || !LinkWriteConsent::given(path, target))
            throw LinkedPathError(path, target);
        result = save(target, shown, bytes, expected, false);
        return Step::Done;
    }
    if (at.ok() && (old.attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw fail();
    const bool exists = at.ok();
    WinHandle writable;
    if (exists) {
        if (old.attributes & FILE_ATTRIBUTE_READONLY)
            throw ReadOnlyFileError("Файл только для чтения: " + utf8Of(shown));
        // A reparse point that is no link (a file kept in the cloud, say) is
        // opened as the file it stands for.
        writable = openPath(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, old.reparseTag != 0);
        if (!writable.ok() && ::GetLastError() == ERROR_ACCESS_DENIED)
            throw ReadOnlyFileError("Файл только для чтения: " + utf8Of(shown));
        if (!writable.ok())
            throw fail();
    }
    if (expected && (exists ? old.identity : FileIdentity{}) != *expected)
        throw ChangedFileError("Файл изменён другой программой и не записан: " + utf8Of(shown));
    if (exists && old.links > 1) {
        result = writeInPlace(writable.get(), old.identity, path, shown, bytes, fail);
        return Step::Done;
    }

    removeStaleTemps(dir, name);
    fs::path tempPath;
    const DWORD attributes =
        exists && (old.attributes & KeptAttributes) ? old.attributes & KeptAttributes : FILE_ATTRIBUTE_NORMAL;
    WinHandle temp = makeTemp(dir, name, attributes, tempPath);
    if (!temp.ok()) {
        // A folder that takes no new files may still hold a writable file.
        if (exists && ::GetLastError() == ERROR_ACCESS_DENIED) {
            result = writeInPlace(writable.get(), old.identity, path, shown, bytes, fail);
            return Step::Done;
        }
        throw fail();
    }
    const auto dropTemp = [&] {
        temp.close();
        ::DeleteFileW(tempPath.c_str());
    };
    if (exists && !takeAccessList(at.get(), temp.get())) {
        dropTemp();
        result = writeInPlace(writable.get(), old.identity, path, shown, bytes, fail);
        return Step::Done;
    }
    if (!writeAllTo(temp.get(), bytes) || !::FlushFileBuffers(temp.get())) {
        dropTemp();
        throw fail();
    }
    temp.close();
    writable.close();

    if (exists) {
        // Checked again just before the step that makes the new content
        // visible: a file put at the name meanwhile is not replaced unseen.
        if (identityAtName(path) != old.identity) {
            ::DeleteFileW(tempPath.c_str());
            return Step::Raced;
        }
        // The replacement keeps the old file's security, streams and
        // creation time; where the volume cannot do it, a plain rename over
        // it with the access list and attributes given above.
        const bool replaced =
            ::ReplaceFileW(path.c_str(), tempPath.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)
            || ::MoveFileExW(tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!replaced) {
            ::DeleteFileW(tempPath.c_str());
            throw fail();
        }
        restoreAttributes(path, old.attributes);
    } else if (!::MoveFileExW(tempPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Never over a file that appeared meanwhile.
        const DWORD error = ::GetLastError();
        ::DeleteFileW(tempPath.c_str());
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return Step::Raced;
        throw fail();
    }
    result = identityAtName(path);
    if (!result.exists)
        throw fail();
    return Step::Done;
}

FileIdentity save(const fs::path& path, const fs::path& shown, const std::string& bytes, const FileIdentity* expected,
                  bool mayFollow)
{
    // A race is met again from the start, which then sees the newcomer: a
    // link is refused, a changed version too when one was expected.
    for (int attempt = 0; attempt < 3; ++attempt) {
        FileIdentity result;
        if (saveOnce(path, shown, bytes, expected, mayFollow, result) == Step::Done)
            return result;
    }
    throw AppError("Cannot create file " + utf8Of(shown));
}

} // namespace

FileIdentity writeFileAtomically(const fs::path& path, const std::string& bytes, const FileIdentity* expected)
{
    return save(path, path, bytes, expected, true);
}

} // namespace zor
