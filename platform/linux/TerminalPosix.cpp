#include "platform/core/Terminal.h"

#include <unistd.h>

namespace zor {

bool isTerminal(StandardStream stream)
{
    return isatty(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

} // namespace zor
