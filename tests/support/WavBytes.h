#pragma once
// A real 8 kHz mono 8-bit WAV of a few silent samples, for the sound tests.

#include <QByteArray>

namespace zor::test {

inline QByteArray wavBytes()
{
    QByteArray data(16, '\x80');
    auto le = [](quint32 v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
        return b;
    };
    return "RIFF" + le(36 + data.size(), 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4)
        + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(data.size(), 4) + data;
}

} // namespace zor::test
