// zoryanka-list: the upcoming events for terminals and status bars.

#include "cli/ListRun.h"

#include "platform/core/Terminal.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const char* noColor = std::getenv("NO_COLOR");
    std::error_code ec;
    const zor::list::ListEnvironment env{zor::isTerminal(zor::StandardStream::Output), noColor && *noColor,
                                         std::filesystem::current_path(ec)};
    const int status = zor::list::runList({argv + 1, argv + argc}, env, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : zor::list::NotAllRead;
}
