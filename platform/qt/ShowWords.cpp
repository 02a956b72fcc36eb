#include "platform/qt/ShowWords.h"

#include "platform/qt/SingleInstance.h"

namespace zor {

namespace {

constexpr QByteArrayView TokenWord = "token ";
static_assert(TokenWord.size() + SingleInstance::MaxActivationToken <= SingleInstance::MaxLine,
              "the longest token's line is no longer than any other word");

} // namespace

QByteArray showWords(const QByteArray& token)
{
    QByteArray words;
    if (SingleInstance::isActivationToken(token))
        words = TokenWord.toByteArray() + token + "\n";
    return words + "show\n";
}

bool ShowWordsReader::read(QByteArrayView bytes, Shows& shows)
{
    for (const char c : bytes) {
        if (c == '\n')
            endOfLine(shows);
        else if (line_.size() == SingleInstance::MaxLine)
            return false;
        else
            line_.append(c);
    }
    return true;
}

void ShowWordsReader::end(Shows& shows)
{
    if (!line_.isEmpty())
        endOfLine(shows);
}

void ShowWordsReader::endOfLine(Shows& shows)
{
    if (line_.trimmed() == "show") {
        shows.push_back(token_);
        token_.clear();
    } else if (line_.startsWith(TokenWord)) {
        // A token that may not be passed on clears the one before, so that
        // the show goes without one.
        const QByteArray given = line_.sliced(TokenWord.size());
        token_ = SingleInstance::isActivationToken(given) ? given : QByteArray();
    }
    line_.clear();
}

} // namespace zor
