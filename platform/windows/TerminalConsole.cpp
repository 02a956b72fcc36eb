#include "platform/core/Terminal.h"

#include <windows.h>

namespace zor {

bool isTerminal(StandardStream stream)
{
    // A console has a mode; a file or a pipe that the stream was sent to has none.
    const HANDLE handle = ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace zor
