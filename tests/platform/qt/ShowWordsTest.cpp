#include "platform/qt/ShowWords.h"

#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

using Shows = ShowWordsReader::Shows;

const QByteArray LongestToken(SingleInstance::MaxActivationToken, 't');

// Every caller's words as they may arrive, in pieces, from a caller that may
// hang up without a last newline.
TEST(ShowWords, EachShowCarriesTheTokenSaidBeforeIt)
{
    const struct {
        const char* name;
        std::vector<QByteArray> pieces;
        bool hungUp;
        Shows shows;
    } cases[] = {
        {"show", {"show\n"}, false, {""}},
        {"token then show", {"token abc\nshow\n"}, false, {"abc"}},
        {"a token goes with one show only", {"token a\nshow\nshow\n"}, false, {"a", ""}},
        {"a later token wins", {"token a\ntoken b\nshow\n"}, false, {"b"}},
        {"cut anywhere", {"tok", "en a", "b\nsh", "o", "w\n"}, false, {"ab"}},
        {"blanks and CR around show", {" show\r\n"}, false, {""}},
        {"other words are ignored", {"hello\nshow\n"}, false, {""}},
        {"a token with a blank clears the one before", {"token a\ntoken b c\nshow\n"}, false, {""}},
        {"a token with a control character clears the one before", {"token a\ntoken b\x01\nshow\n"}, false, {""}},
        {"the longest token", {"token " + LongestToken + "\nshow\n"}, false, {LongestToken}},
        {"last show without newline, caller gone", {"token z\nshow"}, true, {"z"}},
        {"last show without newline, caller still there", {"show"}, false, {}},
        {"nothing said", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWordsReader reader;
        Shows shows;
        for (const QByteArray& piece : c.pieces)
            EXPECT_TRUE(reader.read(piece, shows));
        if (c.hungUp)
            reader.end(shows);
        EXPECT_EQ(shows, c.shows);
    }
}

// A line of the longest length is heard; one byte more refuses the caller,
// after the shows it said before.
TEST(ShowWords, RefusesALineLongerThanAnyCopySays)
{
    const QByteArray longest(SingleInstance::MaxLine, 'x');
    ShowWordsReader fits;
    Shows shows;
    EXPECT_TRUE(fits.read(QByteArray(longest + "\nshow\n"), shows));
    EXPECT_EQ(shows, Shows{""});

    ShowWordsReader tooLong;
    shows.clear();
    EXPECT_FALSE(tooLong.read(QByteArray("show\n" + longest + "x\nshow\n"), shows));
    EXPECT_EQ(shows, Shows{""});
}

// What a later copy says is heard as the token it was started with, or as a
// show without one when its token may not be passed on.
TEST(ShowWords, ALaterCopysWordsAreHeardAsItsToken)
{
    const struct {
        QByteArray token;
        QByteArray heard;
    } cases[] = {
        {"abc_123.4", "abc_123.4"},
        {LongestToken, LongestToken},
        {"", ""},
        {"a b", ""},
        {LongestToken + "x", ""},
        {"\x01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        const QByteArray words = showWords(c.token);
        EXPECT_TRUE(words.endsWith("show\n"));
        EXPECT_EQ(words.contains("token"), !c.heard.isEmpty());
        ShowWordsReader reader;
        Shows shows;
        EXPECT_TRUE(reader.read(words, shows));
        EXPECT_EQ(shows, Shows{c.heard});
    }
}

} // namespace
} // namespace zor
