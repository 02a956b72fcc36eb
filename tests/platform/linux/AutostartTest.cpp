#include "platform/linux/XdgAutostart.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

// Reads an Exec value back as a desktop environment would: first the string
// value escapes, then the one quoted argument with its backslash escapes, then
// the %% field code. Nothing when the value breaks the rules.
std::optional<std::string> decodeExec(const std::string& value)
{
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            unescaped += value[i];
            continue;
        }
        if (++i >= value.size())
            return std::nullopt;
        switch (value[i]) {
        case '\\': unescaped += '\\'; break;
        case 's': unescaped += ' '; break;
        case 'n': unescaped += '\n'; break;
        case 't': unescaped += '\t'; break;
        case 'r': unescaped += '\r'; break;
        default: return std::nullopt;
        }
    }
    if (unescaped.size() < 2 || unescaped.front() != '"' || unescaped.back() != '"')
        return std::nullopt;
    std::string arg;
    for (std::size_t i = 1; i + 1 < unescaped.size(); ++i) {
        char c = unescaped[i];
        if (c == '"' || c == '`' || c == '$')
            return std::nullopt; // must have been escaped
        if (c == '\\') {
            c = unescaped[++i];
            if (i + 1 >= unescaped.size() || (c != '"' && c != '`' && c != '$' && c != '\\'))
                return std::nullopt;
        } else if (c == '%') {
            if (i + 2 >= unescaped.size() || unescaped[++i] != '%')
                return std::nullopt;
        }
        arg += c;
    }
    return arg;
}

TEST(Autostart, QuoteExecExamples)
{
    EXPECT_EQ(XdgAutostart::quoteExec("/opt/My App/zor"), "\"/opt/My App/zor\"");
    EXPECT_EQ(XdgAutostart::quoteExec("/a\"b"), "\"/a\\\\\"b\"");
    EXPECT_EQ(XdgAutostart::quoteExec("/a$b%c"), "\"/a\\\\$b%%c\"");
    EXPECT_EQ(XdgAutostart::quoteExec("/a\\b"), "\"/a\\\\\\\\b\"");
}

TEST(Autostart, QuoteExecRoundTripsTrickyPaths)
{
    const std::string paths[] = {
        "/usr/bin/zoryanka",
        "/opt/My App/zor yanka",
        "/home/u/\"quoted\"/zor",
        "/home/u/back\\slash\\\\two",
        "/home/u/$HOME/zor",
        "/home/u/100%/%f %%",
        "/home/u/`date`/zor",
        "/home/u/Зорянка/\"$`\\%\"",
        "/home/u/tab\there/line\nend",
        "/trailing\\",
    };
    for (const std::string& p : paths) {
        const std::string value = XdgAutostart::quoteExec(p);
        EXPECT_EQ(value.find('\n'), std::string::npos) << p;
        EXPECT_EQ(decodeExec(value), p) << value;
    }
}

TEST(Autostart, EntryText)
{
    EXPECT_EQ(XdgAutostart::entryText("/opt/zor/zoryanka"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Зорянка\n"
              "Comment=Организатор: события, дни рождения, будильники\n"
              "Exec=\"/opt/zor/zoryanka\"\n"
              "Icon=zoryanka\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
}

TEST(Autostart, EnableAndDisableTheEntry)
{
    test::TempDir dir;
    XdgAutostart autostart(dir / "autostart" / "zoryanka.desktop");
    EXPECT_FALSE(autostart.isEnabled());
    autostart.disable(); // nothing there: no error
    EXPECT_FALSE(autostart.enable("/opt/zor")); // the folder is not made yet

    ASSERT_TRUE(autostart.prepare());
    EXPECT_TRUE(autostart.prepare()); // already there
    ASSERT_TRUE(autostart.enable("/opt/My App/zor"));
    EXPECT_TRUE(autostart.isEnabled());
    EXPECT_EQ(test::readAll(autostart.entryFile()), XdgAutostart::entryText("/opt/My App/zor"));
    ASSERT_TRUE(autostart.enable("/opt/other"));
    EXPECT_EQ(test::readAll(autostart.entryFile()), XdgAutostart::entryText("/opt/other"));

    autostart.disable();
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_TRUE(test::listDir(dir / "autostart").empty());
}

// Entries as the desktop's own start-up settings leave them: what each reads
// as, and that enabling then writes a working entry in its place.
TEST(Autostart, EntryTheDesktopSwitchedOffReadsAsOffUntilEnabled)
{
    const std::string head = "[Desktop Entry]\nType=Application\nExec=/opt/zor\n";
    const struct {
        const char* name;
        std::string text;
        bool enabled;
    } cases[] = {
        {"our own entry", XdgAutostart::entryText("/opt/zor"), true},
        {"no switches", head, true},
        {"Hidden=true", head + "Hidden=true\n", false},
        {"Hidden=false", head + "Hidden=false\n", true},
        {"Hidden=1", head + "Hidden=1\n", false},
        {"switched off by the desktop", XdgAutostart::entryText("/opt/zor") + "X-GNOME-Autostart-enabled=false\n", false},
        {"switched off, 0", head + "X-GNOME-Autostart-enabled=0\n", false},
        {"switched off, blanks and CR LF", "[Desktop Entry]\r\nX-GNOME-Autostart-enabled = false \r\n", false},
        {"the last of a key given twice counts", head + "X-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-enabled=true\n", true},
        {"Hidden wins over enabled", head + "X-GNOME-Autostart-enabled=true\nHidden=true\n", false},
        {"a value that is no boolean changes nothing", head + "Hidden=yes\nX-GNOME-Autostart-enabled=False\n", true},
        {"a comment", head + "# Hidden=true\n", true},
        {"a localised key is another key", head + "Hidden[ru]=true\n", true},
        {"another group's key", head + "[Desktop Action x]\nHidden=true\n", true},
        {"the main group again", head + "[Desktop Action x]\nName=x\n[Desktop Entry]\nHidden=true\n", false},
        {"no final line end", head + "Hidden=true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "autostart" / "zoryanka.desktop";
        XdgAutostart autostart(file);
        ASSERT_TRUE(autostart.prepare());
        test::writeAll(file, c.text);
        EXPECT_EQ(autostart.isEnabled(), c.enabled);

        // Ticking the box: the save prepares the folder and writes the entry.
        ASSERT_TRUE(autostart.prepare());
        ASSERT_TRUE(autostart.enable("/opt/My App/zor"));
        EXPECT_TRUE(autostart.isEnabled());
        EXPECT_EQ(test::readAll(file), XdgAutostart::entryText("/opt/My App/zor"));
        EXPECT_EQ(test::listDir(dir / "autostart"), std::vector<std::string>{"zoryanka.desktop"});
    }
}

TEST(Autostart, SomethingElseInPlaceOfTheEntryReadsAsOff)
{
    test::TempDir dir;
    const fs::path file = dir / "zoryanka.desktop";
    XdgAutostart autostart(file);

    fs::create_directory(file);
    EXPECT_FALSE(autostart.isEnabled()); // a folder
    fs::remove(file);

    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(autostart.isEnabled()); // a pipe nobody writes to is not opened
    fs::remove(file);

    test::writeAll(dir / "target.desktop", XdgAutostart::entryText("/opt/zor"));
    fs::create_symlink(dir / "target.desktop", file);
    EXPECT_TRUE(autostart.isEnabled()); // a link to an entry is that entry
    fs::remove(file);
    fs::create_symlink(dir / "missing.desktop", file);
    EXPECT_FALSE(autostart.isEnabled());
}

TEST(Autostart, PrepareFailsWhenTheFolderCannotBeMade)
{
    test::TempDir dir;
    test::writeAll(dir / "config", "a file");
    XdgAutostart autostart(dir / "config" / "autostart" / "zoryanka.desktop");
    EXPECT_FALSE(autostart.prepare());
    EXPECT_FALSE(autostart.enable("/opt/zor"));
    EXPECT_FALSE(autostart.isEnabled());
    autostart.disable();
}

TEST(Autostart, DefaultEntryIsInTheConfigFolder)
{
    test::EnvGuard xdg("XDG_CONFIG_HOME");
    xdg.set("/cfg");
    EXPECT_EQ(XdgAutostart().entryFile(), fs::path("/cfg/autostart/zoryanka.desktop"));
}

} // namespace
