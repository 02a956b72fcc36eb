#include "app/ReadyMark.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zor {

void markReadyAtFirstTurn()
{
    if (!std::getenv("ZOR_FOOTPRINT_READY"))
        return;
    QTimer::singleShot(0, [] {
        const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "ZOR_FOOTPRINT_READY %.6f\n", now.count());
        std::fflush(stderr);
    });
}

} // namespace zor
