#pragma once
// zoryanka-list as a function: the command line in, what it prints out, its
// exit status back. It reads the settings file and the event files as the
// program does and writes neither.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zor::list {

enum ExitStatus { Listed = 0, NotAllRead = 1, WrongOption = 2 };

struct ListEnvironment {
    bool outputIsTerminal = false;
    bool noColor = false;          // NO_COLOR is set and not empty
    std::filesystem::path workDir; // where a relative --file is, the current directory at start
};

int runList(const std::vector<std::string>& args, const ListEnvironment& env, std::ostream& out, std::ostream& err);

} // namespace zor::list
