#pragma once
// A session bus socket that never answers a call, served on a thread of its
// own so that a caller blocked on it does not block it. Mute takes every
// connection and reads everything without a word back, as a bus daemon that
// hangs does; AuthOnly goes through the authentication ("OK <guid>" to AUTH,
// "AGREE_UNIX_FD" to NEGOTIATE_UNIX_FD) and after BEGIN answers nothing, not
// even the Hello.

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor::test {

class MuteBus {
public:
    enum class Mode { Mute, AuthOnly };

    MuteBus(const std::string& path, Mode mode) : path_(path), mode_(mode)
    {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (listener_ < 0 || path.size() >= sizeof addr.sun_path || ::pipe(stop_) != 0)
            return;
        path.copy(addr.sun_path, path.size());
        ::unlink(path.c_str());
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0)
            return;
        listening_ = true;
        thread_ = std::thread([this] { serve(); });
    }
    ~MuteBus()
    {
        if (thread_.joinable()) {
            [[maybe_unused]] const auto written = ::write(stop_[1], "x", 1);
            thread_.join();
        }
        for (const Client& c : clients_)
            ::close(c.fd);
        for (const int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
        ::unlink(path_.c_str());
    }
    MuteBus(const MuteBus&) = delete;
    MuteBus& operator=(const MuteBus&) = delete;

    bool listening() const { return listening_; }
    std::string address() const { return "unix:path=" + path_; }
    int accepted() const { return accepted_.load(); }
    // How many connections finished the authentication with BEGIN.
    int begun() const { return begun_.load(); }

private:
    struct Client {
        int fd;
        std::string lines; // the authentication's text not yet answered
        bool begun = false;
    };

    void serve()
    {
        for (;;) {
            std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Client& c : clients_)
                fds.push_back({c.fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0)
                return;
            if (fds[0].revents)
                return;
            if (fds[1].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    clients_.push_back({fd, {}});
                    ++accepted_;
                }
            }
            for (std::size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents)
                    read(clients_[i - 2]);
            std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
        }
    }

    void read(Client& c)
    {
        char buf[4096];
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n <= 0) {
            ::close(c.fd);
            c.fd = -1;
            return;
        }
        if (mode_ == Mode::Mute || c.begun)
            return;
        c.lines.append(buf, static_cast<std::size_t>(n));
        for (std::size_t end; !c.begun && (end = c.lines.find("\r\n")) != std::string::npos;) {
            const std::string line = c.lines.substr(0, end);
            c.lines.erase(0, end + 2);
            if (line.find("AUTH") != std::string::npos)
                send(c.fd, "OK 0123456789abcdef0123456789abcdef\r\n");
            else if (line.starts_with("NEGOTIATE_UNIX_FD"))
                send(c.fd, "AGREE_UNIX_FD\r\n");
            else if (line.starts_with("BEGIN")) {
                c.begun = true;
                ++begun_;
            }
        }
    }

    static void send(int fd, const std::string& text)
    {
        [[maybe_unused]] const auto sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    std::string path_;
    Mode mode_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::vector<Client> clients_; // the serving thread's alone
    std::atomic<int> accepted_{0};
    std::atomic<int> begun_{0};
    std::thread thread_;
};

} // namespace zor::test
