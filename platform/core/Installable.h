#pragma once
// The process-wide services every window reaches (the clock, the boxes, the
// dialogs, the tray icon's maker): each sits in one slot that holds the
// program's own object unless a test installed another.

#include <atomic>

namespace zor {

template <class T>
class Slot {
public:
    explicit constexpr Slot(T& fallback) : fallback_(&fallback), current_(&fallback) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The installed object. The pointer is atomic: the clock is read from
    // threads other than the one that installs it.
    T& get() const { return *current_.load(); }
    // Installs t (nullptr: the program's own again); returns the previous one.
    T* install(T* t) { return current_.exchange(t ? t : fallback_); }

private:
    T* fallback_;
    std::atomic<T*> current_;
};

// The slot of the service T; each service's header declares its
// specialisation and its source defines it.
template <class T>
Slot<T>& slotOf();

// Installs an object in its service's slot for the life of the guard, then
// the previous one again.
template <class T>
class ScopedInstall {
public:
    explicit ScopedInstall(T& t) : previous_(slotOf<T>().install(&t)) {}
    ~ScopedInstall() { slotOf<T>().install(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    T* previous_;
};

} // namespace zor
