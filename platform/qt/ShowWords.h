#pragma once
// The words a later copy says to the running one, one a line, the same on
// every system: "show" asks for the main window; "token T" before it passes
// on the activation token T for that showing. Any other line is ignored, so
// that a copy that knows only "show" still shows.

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace zor {

// What a later copy started with token says; a token that may not be passed
// on is left out.
QByteArray showWords(const QByteArray& token);

// What one caller has said so far, read as it arrives.
class ShowWordsReader {
public:
    // The activation token of each "show" heard, empty for one without.
    using Shows = std::vector<QByteArray>;

    // Reads bytes, adding the shows they end to shows. False when a line runs
    // past SingleInstance::MaxLine: no copy of this program says that much,
    // and the caller is dropped unheard from there on.
    bool read(QByteArrayView bytes, Shows& shows);
    // The caller has gone: a last line without its newline counts too.
    void end(Shows& shows);

private:
    void endOfLine(Shows& shows);

    QByteArray line_;
    // The token of this caller's next "show".
    QByteArray token_;
};

} // namespace zor
