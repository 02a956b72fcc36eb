// Batches of the settings file: the edits of a batch give the file the very
// bytes the single operations give one by one, in one rename, or change
// nothing at all; and texts in bytes that are not UTF-8 go back as they came.

#include "settings/file/RegFileStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zor;
using namespace zor::settings;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

const std::string App = "\\Software\\Brisvale\\Quillon";
const std::string Dates = App + "\\Dates";
const std::string Head = "Windows Registry Editor Version 5.00\r\n\r\n";

std::string list(const std::string& tag, int from, int to)
{
    std::string out;
    for (int i = from; i <= to; ++i)
        out += "\"item" + std::to_string(i) + "\"=\"/home/u/" + tag + std::to_string(i) + ".txt\"\r\n";
    return out;
}

// The files a batch meets: ours, and ones written by hand with everything the
// layout allows around the values the batch touches.
struct Start {
    const char* label;
    std::string content;
};
const Start Starts[] = {
    {"none", ""},
    {"our own", Head
                    + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n\"days\"=\"5\"\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n"
                    + list("d", 1, 17)},
    {"by hand", Head + "; kept\r\n[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n" + list("a", 1, 3)
                    + "nonsense line\r\n\"Extra\"=hex(7):41,00,00,00,00,00\r\n; between\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=\"1\"\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n\"item2\"=\"/again.txt\"\r\n"
                    + list("b", 4, 6)
                    + "\"item5\"=-\r\n; last comment of the block\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\Software]\r\n\"item1\"=\"not ours\"\r\n"},
    {"key removed and made again", Head + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n"
                                       + list("a", 1, 4)
                                       + "\r\n[-HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n\r\n"
                                         "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\DATES]\r\n"
                                       + list("c", 2, 3)},
    {"old header, LF lines, no trailing newline",
     "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\n\"item1\"=\"/x\"\n\"Item2\"=\"/y\""},
    {"comments among the values",
     Head
         + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n\"keep\"=\"1\"\r\n; about item2\r\n\r\n"
           "\"item2\"=\"/b\"\r\n; about item1\r\n\"item1\"=\"/a\"\r\n\r\n; the end\r\n"},
    {"no header", "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n" + list("n", 1, 2)},
};

// A batch that removes a list and writes a longer one, with the other kinds
// of edit around it: a key made, a value written twice, one written and then
// removed, one written as it already stands.
StoreBatch mixedBatch()
{
    StoreBatch b;
    b.createKey(App + "\\Birthdays").createKey(Dates).createKey("\\Software\\New\\Deep");
    for (int i = 1; i <= 17; ++i)
        b.deleteValue(Dates, "item" + std::to_string(i));
    b.deleteValue(Dates, "missing").deleteValue("\\Software\\None", "x");
    for (int i = 1; i <= 23; ++i)
        b.setBytes(Dates, "item" + std::to_string(i), "/home/u/new " + std::to_string(i) + ".txt");
    b.setText(App, "days", "7").setText(App, "days", "8").setText("\\Software\\Other", "x", "1");
    b.setText(Dates, "gone", "soon").deleteValue(Dates, "GONE").setText(Dates, "extra", "2");
    b.setText("\\Software\\New\\Deep", "", "root value");
    return b;
}

// The batch's edits made one by one with the single operations.
void oneByOne(RegFileStore& store, const StoreBatch& batch)
{
    for (const StoreBatch::Edit& e : batch.edits()) {
        switch (e.op) {
        case StoreBatch::Op::CreateKey: ASSERT_TRUE(store.createKey(e.path)); break;
        case StoreBatch::Op::DeleteValue: store.deleteValue(e.path, e.name); break;
        case StoreBatch::Op::SetText:
        case StoreBatch::Op::SetBytes: ASSERT_TRUE(store.setText(e.path, e.name, e.text)); break;
        }
    }
}

// Every value of the keys the batch touches, as the store reads them.
Strings readBack(RegFileStore& store)
{
    Strings out;
    for (const std::string& key :
         {App, Dates, App + "\\Birthdays", std::string("\\Software\\Other"), std::string("\\Software\\New\\Deep")}) {
        out.push_back("[" + key + "]" + (store.openKey(key, false) ? "" : " missing"));
        for (const std::string& name : store.valueNames(key))
            out.push_back(name + "=" + store.value(key, name)->data);
    }
    return out;
}

// How many times a file was renamed into place in a folder, seen by inotify.
class Renames {
public:
    explicit Renames(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0);
    }
    ~Renames() { ::close(fd_); }
    Renames(const Renames&) = delete;
    Renames& operator=(const Renames&) = delete;

    int into(const std::string& name)
    {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && name == e->name)
                    ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// While it lives, no file of this process grows past the limit: writes fail
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

class RegFileBatch : public testing::Test {
protected:
    test::TempDir dir;
    fs::path file = dir / "settings.reg";

    void lay(const fs::path& at, const std::string& content)
    {
        std::error_code ec;
        fs::remove(at, ec);
        if (!content.empty())
            test::writeAll(at, content);
    }
    ino_t inode() const
    {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

TEST_F(RegFileBatch, GivesTheBytesOfTheSingleOperationsInOneRename)
{
    const fs::path other = dir / "one by one.reg";
    for (const Start& s : Starts) {
        SCOPED_TRACE(s.label);
        lay(file, s.content);
        lay(other, s.content);
        const StoreBatch batch = mixedBatch();
        RegFileStore separate(other);
        oneByOne(separate, batch);

        RegFileStore store(file);
        Renames renames(dir.path());
        ASSERT_TRUE(store.apply(batch).ok());
        EXPECT_EQ(renames.into("settings.reg"), 1);
        EXPECT_EQ(test::readAll(file), test::readAll(other));
        EXPECT_EQ(readBack(store), readBack(separate));
        // A fresh reading of the file agrees with what the store holds after the batch.
        RegFileStore fresh(file);
        EXPECT_EQ(readBack(fresh), readBack(store));
        EXPECT_EQ(test::listDir(dir.path()), (Strings{"one by one.reg", "settings.reg"}));

        // Applied again it changes nothing, and writes nothing.
        const ino_t before = inode();
        EXPECT_TRUE(store.apply(StoreBatch().setText(App, "days", "8").deleteValue(Dates, "gone")).ok());
        EXPECT_EQ(inode(), before);
        EXPECT_EQ(renames.into("settings.reg"), 1);
    }
}

TEST_F(RegFileBatch, AFailedBatchChangesNothing)
{
    const std::string start = Starts[2].content;
    struct Case {
        const char* label;
        std::function<void(StoreBatch&)> bad;
    };
    const Case cases[] = {
        {"a name with a line break", [](StoreBatch& b) { b.setText(Dates, "two\nlines", "x"); }},
        {"a name not in UTF-8", [](StoreBatch& b) { b.setText(Dates, "\xE9", "x"); }},
        {"a text not in UTF-8", [](StoreBatch& b) { b.setText(Dates, "item9", "/d/\xE9.txt"); }},
        {"bytes not in UTF-8 over two lines", [](StoreBatch& b) { b.setBytes(Dates, "item9", "/d/\xE9\n.txt"); }},
        {"a key with a line break", [](StoreBatch& b) { b.createKey(App + "\\a\nb"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lay(file, start);
        RegFileStore store(file);
        const Strings before = readBack(store);
        const ino_t inodeBefore = inode();
        StoreBatch batch;
        batch.deleteValue(Dates, "item1").setText(Dates, "item2", "/changed.txt").createKey(App + "\\Birthdays");
        c.bad(batch);
        batch.setText(App, "days", "1");

        const BatchResult result = store.apply(batch);
        EXPECT_EQ(result.failedAt, std::optional<std::size_t>(3));
        EXPECT_EQ(test::readAll(file), start);
        EXPECT_EQ(inode(), inodeBefore);
        EXPECT_EQ(readBack(store), before);
        EXPECT_EQ(test::listDir(dir.path()), Strings{"settings.reg"});
    }
}

TEST_F(RegFileBatch, AFileThatCannotBeWrittenFailsWhereTheSingleWritesWouldHave)
{
    // A folder where the file should be: the store reads as empty and is never written.
    fs::create_directories(file);
    RegFileStore store(file);
    StoreBatch removals;
    removals.deleteValue(Dates, "item1").deleteValue(Dates, "item2");
    EXPECT_TRUE(store.apply(removals).ok()); // nothing to remove
    StoreBatch list = removals;
    list.setBytes(Dates, "item1", "/a.txt").setBytes(Dates, "item2", "/b.txt");
    EXPECT_EQ(store.apply(list).failedAt, std::optional<std::size_t>(2));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));

    // A file that is there: the removals change it, so when no file can be
    // written (the size limit stops any write, for root too) the failure is
    // put on the first write after them.
    fs::remove(file);
    lay(file, Starts[1].content);
    RegFileStore readable(file);
    const ino_t before = inode();
    BatchResult failed;
    {
        const FileSizeLimit limit(16);
        failed = readable.apply(list);
    }
    EXPECT_EQ(failed.failedAt, std::optional<std::size_t>(2));
    EXPECT_EQ(test::readAll(file), Starts[1].content);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(test::listDir(dir.path()), Strings{"settings.reg"});
    EXPECT_EQ(readable.valueNames(Dates).size(), 17u);
    // Once files can be written again the same batch goes through.
    EXPECT_TRUE(readable.apply(list).ok());
    EXPECT_EQ(readable.valueNames(Dates),
              (Strings{"item3", "item4", "item5", "item6", "item7", "item8", "item9", "item10", "item11", "item12",
                       "item13", "item14", "item15", "item16", "item17", "item1", "item2"}));
}

TEST_F(RegFileBatch, BytesThatAreNotUtf8ComeBackAsTheyWere)
{
    const std::string latin = "/home/u/caf\xE9.txt";     // ISO 8859-1
    const std::string cyrillic = "/home/u/\xCF\xF0.txt"; // Windows-1251 "Пр"
    const std::string content = Head + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n\"item1\"=\"" + latin
                                + "\"\r\n\"item2\"=\"" + cyrillic + "\"\r\n\"item3\"=\"/home/u/файл.txt\"\r\n";
    lay(file, content);
    RegFileStore store(file);
    const std::optional<StoredValue> first = store.value(Dates, "item1");
    ASSERT_TRUE(first && first->bytes);
    EXPECT_EQ(*first->bytes, latin);
    EXPECT_EQ(first->data, "/home/u/cafй.txt"); // read as Windows-1251
    EXPECT_EQ(storedBytes(*store.value(Dates, "item2")), cyrillic);
    EXPECT_FALSE(store.value(Dates, "item3")->bytes.has_value());

    // The same bytes written back: nothing changes, nothing is written.
    const ino_t before = inode();
    EXPECT_TRUE(store.apply(StoreBatch().setBytes(Dates, "item1", latin).setBytes(Dates, "item2", cyrillic)).ok());
    EXPECT_EQ(inode(), before);

    // The list written anew, swapped: byte for byte, and read back so.
    StoreBatch swap;
    for (const char* name : {"item1", "item2", "item3"})
        swap.deleteValue(Dates, name);
    swap.setBytes(Dates, "item1", cyrillic)
        .setBytes(Dates, "item2", latin)
        .setBytes(Dates, "item3", "/home/u/файл.txt");
    ASSERT_TRUE(store.apply(swap).ok());
    EXPECT_EQ(test::readAll(file), Head + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n\"item1\"=\""
                                       + cyrillic + "\"\r\n\"item2\"=\"" + latin
                                       + "\"\r\n\"item3\"=\"/home/u/файл.txt\"\r\n");
    RegFileStore fresh(file);
    EXPECT_EQ(storedBytes(*fresh.value(Dates, "item1")), cyrillic);
    EXPECT_EQ(storedBytes(*fresh.value(Dates, "item2")), latin);

    // A text meant as UTF-8 is never written in other bytes.
    EXPECT_FALSE(store.setText(Dates, "item4", latin));
}

} // namespace
