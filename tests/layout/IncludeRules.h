#pragma once
// The arrows between the parts of the tree that must never be: which file of
// which part includes what. Read from the sources themselves, so that an
// include that crosses a boundary fails the suite wherever it is added.

#include <filesystem>
#include <string>
#include <vector>

namespace zor::layout {

struct Include {
    std::string file; // relative to the source root, with '/'
    int line = 0;
    std::string target; // as written between the brackets or quotes
    bool angled = false;
};

struct Breach {
    Include include;
    std::string rule;
};

// Every #include of the file (relative to root), in order.
std::vector<Include> includesOf(const std::filesystem::path& root, const std::string& file);

// Why the include must not be, or empty when it may.
std::string ruleBroken(const Include& include);

// The breaches of every C++ source and header under root; build folders
// (build*) and hidden folders are left out.
std::vector<Breach> breachesUnder(const std::filesystem::path& root);

// "file:line: #include <target>: rule", one a line.
std::string describe(const std::vector<Breach>& breaches);

} // namespace zor::layout
