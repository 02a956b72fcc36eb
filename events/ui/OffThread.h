#pragma once
// A long piece of work kept off the interface thread without letting go of
// the handler that needs its outcome.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace zor {

// Runs job on a thread of its own while this thread keeps serving its event
// loop (paints, timers, input), and returns once job is done. A link write
// consent in force here holds for job too. When the loops are told to end
// meanwhile (the program ends), it still returns only after job is done, so
// that nothing job writes is left half done. job must not throw.
void runOffThread(const std::function<void()>& job);

// Destroys what it is given on another thread, so that freeing a great many
// small blocks holds nobody up. The program waits for it at its end.
template <typename T>
void freeOffThread(T&& garbage)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(garbage));
    runInPool([held]() mutable { held.reset(); });
}

// Runs job on the program's pool of threads.
void runInPool(std::function<void()> job);

} // namespace zor
