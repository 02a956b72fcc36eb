#include "settings/file/RegDocument.h"

#include "platform/core/KeyPath.h"
#include "settings/file/RegLayout.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace zor;
using namespace zor::settings;
using Strings = std::vector<std::string>;

namespace {

std::vector<std::vector<std::string>> partsOf(const StoreBatch& batch)
{
    std::vector<std::vector<std::string>> parts;
    for (const StoreBatch::Edit& e : batch.edits())
        parts.push_back(keypath::split(e.path));
    return parts;
}

// Every value of the keys, name and data, as the document's index has them.
Strings values(const RegDocument& doc, const Strings& keys)
{
    Strings out;
    for (const std::string& key : keys)
        for (const std::string& name : doc.valueNames(key))
            out.push_back(key + "|" + name + "=" + doc.value(key, name)->data);
    return out;
}

} // namespace

// Without any file: a batch edits the parsed lines in place, and what the
// index then says is what a parse of the written bytes says.
TEST(RegDocument, EditedIndexIsWhatTheWrittenBytesParseTo)
{
    const std::string original = "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "; kept\r\n"
                                 "[HKEY_CURRENT_USER\\A]\r\n"
                                 "\"x\"=\"1\"\r\n"
                                 "\"x\"=\"again\"\r\n"
                                 "not a line\r\n"
                                 "\"y\"=dword:00000002\r\n"
                                 "[-HKEY_CURRENT_USER\\Gone]\r\n";
    std::optional<RegDocument> doc = RegDocument::fromBytes(original);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->illegalLines().size(), 1u);
    EXPECT_EQ(doc->illegalLines()[0].first, 7u);

    StoreBatch batch;
    batch.setText("\\a", "X", "2").deleteValue("\\A", "y").setText("\\A\\B", "z", "line\nbreak").createKey("\\C");
    const RegDocument::BatchChanges changes = doc->apply(batch, partsOf(batch));
    EXPECT_EQ(changes.firstChange, 0u);
    EXPECT_EQ(changes.firstRemoval, 1u);

    const std::string written = doc->bytesToWrite();
    // The untouched lines stay, in order; of the value set twice only the
    // line that gives its data changes, and its name keeps its spelling.
    EXPECT_EQ(written.substr(0, written.find("\"x\"=\"2\"\r\nnot a line")),
              "Windows Registry Editor Version 5.00\r\n\r\n; kept\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n");
    EXPECT_NE(written.find("not a line\r\n"), std::string::npos);
    std::optional<RegDocument> again = RegDocument::fromBytes(written);
    ASSERT_TRUE(again);
    const Strings keys{"A", "A\\B", "C"};
    EXPECT_EQ(values(*doc, keys), values(*again, keys));
    EXPECT_EQ(values(*again, keys), (Strings{"A|x=2", "A\\B|z=line\nbreak"}));
    EXPECT_TRUE(again->hasKey("c"));
    EXPECT_FALSE(again->hasKey("Gone"));

    // The same batch again changes nothing.
    const RegDocument::BatchChanges none = again->apply(batch, partsOf(batch));
    EXPECT_FALSE(none.any());
}

TEST(RegDocument, BytesThatAreNoTextGiveNoDocument)
{
    EXPECT_FALSE(RegDocument::fromBytes(std::string("REGEDIT4\n\0", 10)));
    EXPECT_FALSE(RegDocument::fromBytes("\xFF\xFE"
                                        "A")); // UTF-16LE of an odd length
    EXPECT_TRUE(RegDocument::fromBytes(""));
}

namespace {

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string siblingKeys(std::size_t count)
{
    std::string out = "Windows Registry Editor Version 5.00\n";
    for (std::size_t i = 0; i < count; ++i)
        out += "[HKEY_CURRENT_USER\\S\\k" + std::to_string(i) + "]\n\"v\"=\"" + std::to_string(i) + "\"\n";
    return out;
}

} // namespace

// Files far deeper, wider or longer than any real one are read, or refused
// at their first key nested too deep, in time that grows only with their
// length: a parse that recursed or copied every parent's path would run out
// of stack or take quadratic time on these.
TEST(RegDocument, HugeFilesAreReadOrRefusedQuickly)
{
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const std::string longText = repeated("длинная строка ", 40'000);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t tooDeepLine; // 0: read
        std::string key;         // read: a key that is there
        std::string name;
        std::string data;
    };
    const std::string deepest = repeated("\\d", reglayout::MaxKeyDepth);
    const Case cases[] = {
        {"40000 nested keys on one line",
         header + "[HKEY_CURRENT_USER" + repeated("\\a", 40'000) + "]\n",
         2,
         {},
         {},
         {}},
        {"nested one key deeper on each line",
         header + "; deep\n[HKEY_CURRENT_USER" + deepest + "]\n[-HKEY_CURRENT_USER" + deepest + "\\e]\n",
         4,
         {},
         {},
         {}},
        {"keys as deep as a file may go", header + "[HKEY_CURRENT_USER" + deepest + "]\n\"v\"=\"bottom\"\n", 0,
         deepest.substr(1), "v", "bottom"},
        {"100000 sibling keys", siblingKeys(100'000), 0, "s\\K99999", "V", "99999"},
        {"a 600 KB quoted text", header + "[HKEY_CURRENT_USER\\L]\n\"t\"=\"" + longText + "\"\n", 0, "L", "t",
         longText},
        {"a hex list over 50000 lines",
         header + "[HKEY_CURRENT_USER\\L]\n\"h\"=hex(1):" + repeated("41,00,\\\n  ", 50'000) + "42,00,00,00\n", 0, "L",
         "h", repeated("A", 50'000) + "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The processor time it took: the wall clock also counts the time a
        // loaded machine keeps the test waiting for a core.
        const std::clock_t began = std::clock();
        RegDocument::Refusal refusal;
        const std::optional<RegDocument> doc = RegDocument::fromBytes(c.bytes, &refusal);
        EXPECT_LT(double(std::clock() - began) / CLOCKS_PER_SEC, 5.0);
        if (c.tooDeepLine) {
            ASSERT_FALSE(doc);
            EXPECT_EQ(refusal.kind, RegDocument::Refusal::Kind::TooDeep);
            EXPECT_EQ(refusal.line, c.tooDeepLine);
            continue;
        }
        ASSERT_TRUE(doc);
        const StoredValue* v = doc->value(c.key, c.name);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->data, c.data);
    }
}

// A write never makes a key that the next read would refuse.
TEST(RegDocument, KeyDeeperThanAFileMayNestIsNotWritable)
{
    Strings parts(reglayout::MaxKeyDepth, "k");
    EXPECT_TRUE(RegDocument::writable(parts));
    parts.push_back("k");
    EXPECT_FALSE(RegDocument::writable(parts));
    EXPECT_FALSE(RegDocument::holdable({StoreBatch::Op::SetText, keypath::join(parts), "v", "x"}, parts));
}
