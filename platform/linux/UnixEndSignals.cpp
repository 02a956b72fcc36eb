#include "platform/linux/UnixEndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace zor {

namespace {

// The handler may only do what is safe in a signal handler: it writes one
// byte to a socket that the event loop watches.
int wakeFds[2] = {-1, -1};

extern "C" void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full socket already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

std::unique_ptr<EndSignals> makeEndSignals()
{
    return std::make_unique<UnixEndSignals>();
}

UnixEndSignals::UnixEndSignals(QObject* parent) : EndSignals(parent)
{
    if (wakeFds[0] >= 0)
        throw std::logic_error("UnixEndSignals: one object at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeFds) != 0) {
        wakeFds[0] = wakeFds[1] = -1;
        return; // the signals keep their usual effect
    }
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixEndSignals::drain);

    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        ::sigaction(Handled[i], nullptr, &previous_[i]);
        // A signal ignored from the start stays ignored, as nohup means it.
        if (previous_[i].sa_handler != SIG_IGN)
            ::sigaction(Handled[i], &action, nullptr);
    }
}

UnixEndSignals::~UnixEndSignals()
{
    if (wakeFds[0] < 0)
        return;
    for (std::size_t i = 0; i < Handled.size(); ++i)
        ::sigaction(Handled[i], &previous_[i], nullptr);
    delete notifier_;
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

void UnixEndSignals::drain()
{
    // Several signals before the loop came round ask for one ending.
    char bytes[64];
    bool any = false;
    ssize_t n = 0;
    while ((n = ::read(wakeFds[0], bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR))
        any = any || n > 0;
    if (any)
        Q_EMIT endRequested();
}

} // namespace zor
