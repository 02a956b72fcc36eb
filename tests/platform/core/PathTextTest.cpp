#include "platform/core/PathText.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zor {
namespace {

// Names as the program's texts hold them make files of those names and read
// back from the folder the same, whatever the system's narrow code page.
TEST(Utf8Paths, NamesGoToTheFileSystemAndBackUnchanged)
{
    const std::string names[] = {"plain.txt", "Дни рождения.txt", "ёЁ № 1", "Праздники 🎂.txt"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(utf8Of(pathFromUtf8(name)), name);
        test::TempDir dir;
        const std::filesystem::path file = dir.path() / pathFromUtf8(name);
        std::ofstream(file, std::ios::binary) << "x";
        ASSERT_TRUE(std::filesystem::exists(file));
        std::string listed;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            listed = utf8Of(entry.path().filename());
        EXPECT_EQ(listed, name);
        EXPECT_EQ(utf8Of(file.parent_path() / pathFromUtf8(name)), utf8Of(file));
    }
}

} // namespace
} // namespace zor
