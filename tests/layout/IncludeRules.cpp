#include "tests/layout/IncludeRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <string_view>

namespace zor::layout {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 5> Subsystems{"events", "alarms", "settings", "text", "app"};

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

// "core" for "events/core/structU.cpp"; empty for a file right in its part.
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

// The parts of the tree the rules know. A subsystem's layers other than ui/
// are its window-free cores (core/ and the like); app/ has no layers.
// cli/ is a program without Qt: the command-line lister over the cores.
enum class Kind { PlatformCore, PlatformQt, PlatformSystem, Widgets, Core, Window, App, Tool, Wiring, Tests, Unknown };

struct Place {
    Kind kind = Kind::Unknown;
    std::string_view top;   // "events", "platform", ...
    std::string_view layer; // "core", "ui", "linux", ... (empty for app/ and widgets/)
};

Place placeOf(std::string_view path)
{
    const std::string_view top = firstPart(path);
    const std::string_view layer = secondPart(path);
    if (top == "tests")
        return {Kind::Tests, top, layer};
    if (top == "widgets")
        return {Kind::Widgets, top, {}};
    if (top == "cli")
        return {Kind::Tool, top, {}};
    if (top == "platform") {
        if (layer == "core")
            return {Kind::PlatformCore, top, layer};
        if (layer == "qt")
            return {Kind::PlatformQt, top, layer};
        return {layer.empty() ? Kind::Unknown : Kind::PlatformSystem, top, layer};
    }
    if (top == "app")
        return {path == "app/main.cpp" ? Kind::Wiring : Kind::App, top, {}};
    if (isSubsystem(top) && !layer.empty())
        return {layer == "ui" ? Kind::Window : Kind::Core, top, layer};
    return {Kind::Unknown, top, layer};
}

// "events/core", "platform/linux", "widgets/", "app/".
std::string nameOf(const Place& p)
{
    if (p.layer.empty())
        return std::string(p.top) + "/";
    return std::string(p.top) + "/" + std::string(p.layer);
}

// Whether code in from may include a header of to, both in the program.
bool mayInclude(const Place& from, const Place& to)
{
    const bool lower = to.kind == Kind::PlatformCore || to.kind == Kind::PlatformQt || to.kind == Kind::Widgets;
    switch (from.kind) {
    case Kind::Tests:
    case Kind::Wiring: return true;
    case Kind::PlatformCore: return to.kind == Kind::PlatformCore;
    case Kind::PlatformQt: return to.kind == Kind::PlatformCore || to.kind == Kind::PlatformQt;
    case Kind::PlatformSystem:
        return to.kind == Kind::PlatformCore || to.kind == Kind::PlatformQt
               || (to.kind == Kind::PlatformSystem && to.layer == from.layer);
    case Kind::Widgets: return lower;
    case Kind::Core: return to.kind == Kind::PlatformCore || (to.kind == Kind::Core && to.top == from.top);
    case Kind::Window: return lower || to.kind == Kind::Core || (to.kind == Kind::Window && to.top == from.top);
    case Kind::App: return lower || to.kind == Kind::Core || to.kind == Kind::Window || to.kind == Kind::App;
    case Kind::Tool: return to.kind == Kind::PlatformCore || to.kind == Kind::Core || to.kind == Kind::Tool;
    case Kind::Unknown: return false;
    }
    return false;
}

bool isQtHeader(const Include& inc)
{
    if (inc.target.size() < 2 || inc.target[0] != 'Q')
        return false;
    return (inc.target[1] >= 'A' && inc.target[1] <= 'Z') || startsWith(inc.target, "Qt");
}

// Qt's modules that exist only on some systems: the message bus.
bool isSystemQtHeader(const Include& inc)
{
    return startsWith(inc.target, "QtDBus/") || startsWith(inc.target, "QDBus");
}

// The C++ library's headers have neither a folder nor an ending
// (<vector>, <cstdio>); any other angled header that is not Qt's is the
// system's or a system library's (<unistd.h>, <sys/stat.h>, <X11/Xlib.h>).
bool isSystemHeader(const Include& inc)
{
    return !isQtHeader(inc) && inc.target.find_first_of("./") != std::string::npos;
}

std::string angledRuleBroken(const Place& from, const Include& inc)
{
    const std::string who = nameOf(from);
    if (from.kind == Kind::Tests || from.kind == Kind::Wiring || from.kind == Kind::PlatformSystem)
        return {};
    if (isSystemHeader(inc))
        return who + " includes a system header: only platform/<system> may";
    if (isSystemQtHeader(inc))
        return who + " includes a system's Qt module: only platform/<system> may";
    if (isQtHeader(inc) && (from.kind == Kind::Core || from.kind == Kind::PlatformCore))
        return who + " is a core and includes a Qt header";
    if (isQtHeader(inc) && from.kind == Kind::Tool)
        return who + " is built without Qt and includes a Qt header";
    return {};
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
    const Place from = placeOf(inc.file);
    if (from.kind == Kind::Unknown)
        return "the include rules know no part " + nameOf(from) + " of the tree";
    if (inc.angled)
        return angledRuleBroken(from, inc);
    // A name without a folder is the file's own folder's (or generated there: ui_X.h).
    if (inc.target.find('/') == std::string::npos)
        return {};
    const Place to = placeOf(inc.target);
    if (to.kind == Kind::Tests && from.kind != Kind::Tests)
        return "the program includes test code";
    if (to.kind == Kind::Unknown)
        return nameOf(from) + " includes " + inc.target + ", which is in no part of the tree the rules know";
    if (!mayInclude(from, to))
        return nameOf(from) + " may not include " + nameOf(to);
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
