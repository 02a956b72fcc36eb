// The note and the shown texts against what only POSIX makes where a file
// is expected: named pipes, sockets, devices and symbolic links.

#include "text/core/TextFiles.h"

#include "TextFilesDir.h"
#include "platform/core/AppError.h"
#include "tests/support/OddFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace zor::text {
namespace {

namespace fs = std::filesystem;

TEST_F(TextFilesDir, NoteLoadTellsMissingLoadedAndUnreadableApart)
{
    EXPECT_EQ(loadNote(dir).state, NoteLoad::State::Missing);
    fs::create_directory(dir / "Zam");
    EXPECT_EQ(loadNote(dir).state, NoteLoad::State::Missing); // a folder of that name does not count
    fs::remove(dir / "Zam");

    write("Zam", std::string("one\ntwo\0three", 13));
    const NoteLoad loaded = loadNote(dir);
    EXPECT_EQ(loaded.state, NoteLoad::State::Loaded);
    EXPECT_EQ(loaded.text, "one\r\ntwo");
    EXPECT_TRUE(loaded.cutAtZero);
    EXPECT_TRUE(loaded.identity.exists);
    EXPECT_EQ(loaded.identity, identifyNote(dir));
    write("Zam", "one\ntwo");
    EXPECT_FALSE(loadNote(dir).cutAtZero);
    fs::remove(dir / "Zam");

    for (const auto& make : {test::makeFifo, test::makeSocket, test::makeZeroDevice}) {
        if (!make(dir / "Zam"))
            continue;
        EXPECT_EQ(loadNote(dir).state, NoteLoad::State::Unreadable);
        fs::remove(dir / "Zam");
    }
    fs::create_symlink(dir / "gone", dir / "Zam");
    EXPECT_EQ(loadNote(dir).state, NoteLoad::State::Unreadable);
}

TEST_F(TextFilesDir, NoteVersionsAreToldApartAndAnOwnSaveGivesTheVersionWritten)
{
    EXPECT_FALSE(identifyNote(dir).exists);
    const FileIdentity saved = saveNote(dir, "mine");
    EXPECT_EQ(saved, identifyNote(dir));
    EXPECT_EQ(saved, loadNote(dir).identity);

    // Another program's edit of the same length, a replacement, a swapped link.
    write("Zam", "edit");
    fs::last_write_time(dir / "Zam", fs::last_write_time(dir / "Zam") + std::chrono::seconds(5));
    const FileIdentity edited = identifyNote(dir);
    EXPECT_NE(edited, saved);
    write("other", "mine");
    fs::rename(dir / "other", dir / "Zam");
    EXPECT_NE(identifyNote(dir), edited);
    const FileIdentity replaced = identifyNote(dir);
    write("elsewhere", "mine");
    fs::remove(dir / "Zam");
    fs::create_symlink(dir / "elsewhere", dir / "Zam");
    EXPECT_NE(identifyNote(dir), replaced);
    fs::remove(dir / "Zam");
    EXPECT_FALSE(identifyNote(dir).exists);
}

TEST_F(TextFilesDir, NoteBesideTakesTheFirstFreeName)
{
    EXPECT_EQ(freeNoteNameBeside(dir), "Zam.1");
    write("Zam.1", "x");
    fs::create_symlink(dir / "gone", dir / "Zam.2");
    EXPECT_EQ(freeNoteNameBeside(dir), "Zam.3");
    saveNoteAs(dir, "Zam.3", "note");
    EXPECT_EQ(read("Zam.3"), "note");
    fs::create_directory(dir / "Zam.4");
    EXPECT_THROW(saveNoteAs(dir, "Zam.4", "x"), AppError);
}

TEST_F(TextFilesDir, ShownTextIsReadWithCrLfOrNamesTheMissingFile)
{
    write("Bibl.txt", "first\nsecond\rthird");
    EXPECT_EQ(loadShownText(dir, "Bibl.txt"), "first\r\nsecond\r\nthird");
    try {
        loadShownText(dir, "StudAnekds.txt");
        FAIL() << "a missing file was read";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file StudAnekds.txt");
    }
    ASSERT_TRUE(test::makeFifo(dir / "ProgAfors.txt"));
    EXPECT_THROW(loadShownText(dir, "ProgAfors.txt"), AppError);
}

} // namespace
} // namespace zor::text
