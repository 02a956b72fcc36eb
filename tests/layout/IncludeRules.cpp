#include "tests/layout/IncludeRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <string_view>

namespace zor::layout {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> Subsystems{"events", "alarms", "settings", "text"};

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// "events" for "events/core/structU.cpp"; empty for a file at the root.
std::string_view firstPart(std::string_view path)
{
    const std::size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// "core" for "events/core/structU.cpp".
std::string_view secondPart(std::string_view path)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos)
        return {};
    return firstPart(path.substr(slash + 1));
}

bool isSubsystem(std::string_view part)
{
    return std::find(Subsystems.begin(), Subsystems.end(), part) != Subsystems.end();
}

// A window-free core: a subsystem's core/ or platform/core/.
bool isCore(std::string_view file)
{
    const std::string_view top = firstPart(file);
    return (isSubsystem(top) || top == "platform") && secondPart(file) == "core";
}

bool isQtHeader(const Include& inc)
{
    if (!inc.angled || inc.target.size() < 2 || inc.target[0] != 'Q')
        return false;
    return (inc.target[1] >= 'A' && inc.target[1] <= 'Z') || startsWith(inc.target, "Qt");
}

// The headers of the operating system rather than of the C++ library.
bool isSystemHeader(const Include& inc)
{
    if (!inc.angled)
        return false;
    static constexpr std::array<std::string_view, 9> folders{"sys/",  "linux/", "netinet/", "arpa/", "net/",
                                                             "bits/", "asm/",   "mach/",    "xlocale/"};
    static constexpr std::array<std::string_view, 22> headers{
        "unistd.h", "fcntl.h",  "poll.h",    "dirent.h",  "signal.h", "pwd.h",       "grp.h",   "dlfcn.h",
        "pthread.h", "termios.h", "spawn.h", "sched.h",   "syslog.h", "libgen.h",    "glob.h",  "fnmatch.h",
        "utime.h",  "semaphore.h", "windows.h", "io.h", "direct.h", "canberra.h"};
    for (std::string_view f : folders)
        if (startsWith(inc.target, f))
            return true;
    return std::find(headers.begin(), headers.end(), inc.target) != headers.end();
}

bool isSource(const fs::path& p)
{
    static constexpr std::array<std::string_view, 5> endings{".cpp", ".h", ".hpp", ".cc", ".cxx"};
    const std::string ext = p.extension().string();
    return std::find(endings.begin(), endings.end(), ext) != endings.end();
}

} // namespace

std::vector<Include> includesOf(const fs::path& root, const std::string& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(root / file, std::ios::binary);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, directive))
            found.push_back({file, line, m[2].str(), m[1].str() == "<"});
    }
    return found;
}

std::string ruleBroken(const Include& inc)
{
    const std::string_view file = inc.file;
    const std::string_view target = inc.target;
    const std::string_view top = firstPart(file);
    const std::string_view targetTop = inc.angled ? std::string_view() : firstPart(target);

    if (top != "tests" && targetTop == "tests")
        return "the program includes test code";
    if (isCore(file) && !inc.angled && secondPart(target) == "ui")
        return "a core includes a window's header";
    if (isCore(file) && isQtHeader(inc))
        return "a core includes a Qt header";
    if (top == "platform" && (isSubsystem(targetTop) || targetTop == "app"))
        return "platform/ includes a subsystem";
    if (isSubsystem(top) && secondPart(file) == "core" && isSubsystem(targetTop) && targetTop != top
        && secondPart(target) == "core")
        return "one subsystem's core includes another's";
    const std::string_view layer = top == "platform" ? secondPart(file) : std::string_view();
    if (layer == "core" || layer == "qt") {
        const std::string_view targetLayer = targetTop == "platform" ? secondPart(target) : std::string_view();
        if (!targetLayer.empty() && targetLayer != "core" && targetLayer != layer)
            return "portable platform code includes a system's (or the fakes') code";
        if (isSystemHeader(inc))
            return "portable platform code includes a system header";
    }
    return {};
}

std::vector<Breach> breachesUnder(const fs::path& root)
{
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (startsWith(name, ".") || startsWith(name, "build"))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isSource(it->path()))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    std::vector<Breach> breaches;
    for (const std::string& file : files)
        for (const Include& inc : includesOf(root, file))
            if (std::string rule = ruleBroken(inc); !rule.empty())
                breaches.push_back({inc, std::move(rule)});
    return breaches;
}

std::string describe(const std::vector<Breach>& breaches)
{
    std::string text;
    for (const Breach& b : breaches) {
        const Include& inc = b.include;
        text += inc.file + ":" + std::to_string(inc.line) + ": #include " + (inc.angled ? "<" : "\"") + inc.target
            + (inc.angled ? ">" : "\"") + ": " + b.rule + "\n";
    }
    return text;
}

} // namespace zor::layout
