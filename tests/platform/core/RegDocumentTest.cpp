#include "platform/core/RegDocument.h"

#include "platform/core/KeyPath.h"

#include <gtest/gtest.h>

using namespace zor;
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
    EXPECT_FALSE(RegDocument::fromBytes("\xFF\xFE" "A")); // UTF-16LE of an odd length
    EXPECT_TRUE(RegDocument::fromBytes(""));
}
