#pragma once
// A folder of its own for each case of the text files' tests, with whole-file
// access by name.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zor::text {

class TextFilesDir : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir temp{"zor-text"};
    const std::filesystem::path& dir = temp.path();
};

} // namespace zor::text
