#pragma once
// The windows that are made the first time a command needs them, owned by
// what opens them, and kept to the end of the run (closing one only hides
// it). The window's global names it while it lives.

#include <utility>

namespace zor {

// The window of the global, made from args (its owner among them) the first
// time it is asked for.
template <class W, class... A>
W& windowOnDemand(W*& global, A&&... args)
{
    if (!global)
        global = new W(std::forward<A>(args)...);
    return *global;
}

// The same window, shown without blocking and brought to the front.
template <class W, class... A>
W& showOnDemand(W*& global, A&&... args)
{
    W& window = windowOnDemand(global, std::forward<A>(args)...);
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

} // namespace zor
