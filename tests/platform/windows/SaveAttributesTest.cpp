// What a save keeps of the file besides its content: its attributes, its
// hard links (written in place behind a recovery copy), and how a recovery
// copy finishes a save that a kill cut short.
#include "platform/core/TextFile.h"
#include "platform/windows/InPlaceJournal.h"

#include "tests/platform/windows/WinTestFiles.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

namespace fs = std::filesystem;
using test::WinTempDir;

TEST(WinSaveAttributesTest, AttributesSurviveTheReplacement)
{
    const DWORD cases[] = {
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_NORMAL,
    };
    for (const DWORD attributes : cases) {
        WinTempDir dir;
        const fs::path file = dir / "Zam";
        test::putFile(file, "old");
        ASSERT_TRUE(::SetFileAttributesW(file.c_str(), attributes));
        const DWORD before = test::attributesOf(file);
        const unsigned long long index = test::fileIndexOf(file);
        writeFileAtomically(file, "new content");
        EXPECT_EQ(test::contentOf(file), "new content");
        EXPECT_EQ(test::attributesOf(file), before) << std::hex << attributes;
        // Replaced, not rewritten: another file stands at the name.
        EXPECT_NE(test::fileIndexOf(file), index);
        EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"Zam"});
    }
}

TEST(WinSaveAttributesTest, AFileWithHardLinksIsWrittenInPlaceAndKeepsThem)
{
    WinTempDir dir;
    const fs::path file = dir / "Bud.dat";
    const fs::path other = dir / "copy.dat";
    test::putFile(file, "old alarms");
    ASSERT_TRUE(::CreateHardLinkW(other.c_str(), file.c_str(), nullptr));
    const unsigned long long index = test::fileIndexOf(file);
    for (const char* content : {"much longer alarms than before", "short"}) {
        const FileIdentity written = writeFileAtomically(file, content);
        EXPECT_EQ(test::contentOf(other), content);
        EXPECT_EQ(test::fileIndexOf(file), index);
        EXPECT_EQ(written, identifyFile(other));
    }
    // The recovery copy went once the file held the new content.
    std::error_code ec;
    EXPECT_TRUE(fs::is_empty(recoveryFolder(), ec) || !fs::exists(recoveryFolder()));
    EXPECT_EQ(finishInterruptedSaves(), 0);
}

// A kill between the recovery copy and the end of the in-place write leaves
// the copy: the next start writes it into the file; a torn copy, or one whose
// file was replaced since, changes nothing.
TEST(WinSaveAttributesTest, TheNextStartFinishesOnlyWholeCopiesOfTheSameFile)
{
    struct Case {
        const char* what;
        bool tear;
        bool replaceFile;
        int finished;
        const char* content;
    };
    const Case cases[] = {
        {"whole copy", false, false, 1, "new content"},
        {"torn copy", true, false, 0, "half-written"},
        {"file replaced since", false, true, 0, "someone else's"},
    };
    for (const Case& c : cases) {
        WinTempDir dir;
        const fs::path file = dir / "Zam";
        test::putFile(file, "old content");
        const std::optional<InPlaceJournal> journal = InPlaceJournal::record(file, identifyFile(file), "new content");
        ASSERT_TRUE(journal) << c.what;
        test::putFile(file, "half-written"); // the kill: the file torn
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(recoveryFolder()))
            copies.push_back(entry.path());
        ASSERT_EQ(copies.size(), 1u) << c.what;
        if (c.tear)
            fs::resize_file(copies[0], fs::file_size(copies[0]) - 3);
        if (c.replaceFile) {
            test::putFile(dir / "other", "someone else's");
            ASSERT_TRUE(::MoveFileExW((dir / "other").c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
        }
        EXPECT_EQ(finishInterruptedSaves(), c.finished) << c.what;
        EXPECT_EQ(test::contentOf(file), c.content) << c.what;
        EXPECT_FALSE(fs::exists(copies[0])) << c.what;
    }
}

} // namespace
} // namespace zor
