#pragma once
// Which part of the tree may include which, as an allow-list: a subsystem
// (events, alarms, settings, text, app) its own code, platform/core,
// platform/qt and widgets/; a window (<subsystem>/ui) any subsystem's cores
// too, app/ every subsystem; widgets/ only platform/core and platform/qt; a
// core no Qt header; only platform/<system> a system header or a system's Qt
// module, and only the wiring (app/main.cpp) and platform/<system> itself the
// code of platform/<system>; only tests the tests' code, the fakes among it.
// Anything else breaks a rule. Read from the sources themselves, so that an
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

// Why the include must not be, or empty when it may; a file in a part the
// rules do not know breaks one with each include.
std::string ruleBroken(const Include& include);

// The breaches of every C++ source and header under root; build folders
// (build*) and hidden folders are left out.
std::vector<Breach> breachesUnder(const std::filesystem::path& root);

// "file:line: #include <target>: rule", one a line.
std::string describe(const std::vector<Breach>& breaches);

} // namespace zor::layout
