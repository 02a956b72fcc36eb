#pragma once
// The settings store kept as one text file in the registry export layout
// (settings/file/RegLayout.h, settings/file/RegDocument.h).
//
// The file is rewritten only when a value or a key is written, atomically (one
// rename, also for a whole batch), and the rewrite changes only the lines of
// what was written. It keeps the file's encoding: UTF-16LE with its mark, UTF-8
// (with the mark when it had one), or Windows-1251 in a REGEDIT4 file until
// a character that code page lacks is written, which makes the file a
// version-5 one in UTF-16LE and is told. Opening a key
// "creating it" writes nothing: the key reaches the file with its first value,
// or through createKey.
//
// The file is parsed once and parsed again only when it changed on disk.
//
// What the user should learn about the file is collected as notices, each
// told once (platform/core/StoreNotice.h). A file that is no text, or nests
// a key deeper than reglayout::MaxKeyDepth, reads as empty and is moved aside
// as "<name>.unreadable" (numbered when that exists) only at the first write.
// One that cannot be opened, or is longer than MaxReadBytes, reads as empty
// and is never written. A file whose name is a symbolic link is written (its
// target) only when the link question says so.
//
// The file is reached only through the system's file access
// (platform/core/TextFile.h): reading that never blocks, the atomic or
// in-place save, moving a file aside.

#include "platform/core/NoticingStore.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace zor::settings {

class RegFileStore final : public NoticingStore {
public:
    explicit RegFileStore(std::filesystem::path file);
    ~RegFileStore() override;
    RegFileStore(const RegFileStore&) = delete;
    RegFileStore& operator=(const RegFileStore&) = delete;

    const std::filesystem::path& path() const { return file_; }

    bool openKey(const std::string& path, bool create) override;
    bool createKey(const std::string& path) override;
    std::vector<std::string> valueNames(const std::string& path) override;
    std::optional<StoredValue> value(const std::string& path, const std::string& name) override;
    bool setText(const std::string& path, const std::string& name, const std::string& text) override;
    void deleteValue(const std::string& path, const std::string& name) override;
    BatchResult apply(const StoreBatch& batch) override;

    std::vector<StoreNotice> takeNotices() override;
    void setNoticeListener(std::function<void()> listener) override;
    void setLinkQuestion(LinkQuestion ask) override;

private:
    struct Cache;
    std::filesystem::path file_;
    std::unique_ptr<Cache> cache_;
};

} // namespace zor::settings
