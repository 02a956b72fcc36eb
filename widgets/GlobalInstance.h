#pragma once
// A window's global name for itself: the global names the window from the
// time its members are made until its destructor runs, and is cleared then
// unless another window of the same class has taken it over meanwhile.
// Declared as the window's last member, so that it is cleared before
// anything else of the window goes.

namespace zor {

template <class W>
class GlobalInstance {
public:
    GlobalInstance(W*& global, W* self) : global_(global), self_(self) { global_ = self_; }
    ~GlobalInstance()
    {
        if (global_ == self_)
            global_ = nullptr;
    }
    GlobalInstance(const GlobalInstance&) = delete;
    GlobalInstance& operator=(const GlobalInstance&) = delete;

private:
    W*& global_;
    W* self_;
};

} // namespace zor
