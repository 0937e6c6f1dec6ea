// LoopbackServers.h - stand-ins for a database server that misbehaves, on a loopback port: one that takes
// connections and never says a word, and a relay to a real server that can freeze or cut its connections
// as a stopped or killed server would.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

// A listening socket on a free loopback port; -1 when none could be made.
inline int ListenOnLoopback(int backlog, int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) ::close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Connections complete in the kernel's backlog and are never read from or written to.
class SilentServer {
  public:
    SilentServer() { socket_ = ListenOnLoopback(kBacklog, port_); }
    ~SilentServer() {
        if (socket_ >= 0) ::close(socket_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

  private:
    static constexpr int kBacklog = 8;
    int socket_ = -1;
    int port_ = 0;
};

// Passes every connection on to the server at 127.0.0.1:`serverPort` until told otherwise: Freeze stops
// passing bytes in both directions (the connections stay open, as with a stopped server), Cut closes every
// connection made so far (as when the server is killed); later connections are passed on again.
class LoopbackRelay {
  public:
    explicit LoopbackRelay(int serverPort) : serverPort_(serverPort) {
        listener_ = ListenOnLoopback(kBacklog, port_);
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackRelay() {
        stop_ = true;
        Wake();
        thread_.join();
        for (const auto& [client, server] : pairs_) {
            ::close(client);
            ::close(server);
        }
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
    }
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    int port() const { return port_; }
    void Freeze() {
        frozen_ = true;
        Wake();
    }
    // Returns once the connections are closed.
    void Cut() {
        const unsigned before = cuts_;
        cut_ = true;
        Wake();
        while (cuts_ == before)
            std::this_thread::yield();
    }
    // Cuts once `bytes` more have gone from the program to the server.
    void CutAfter(size_t bytes) { cutAt_ = toServer_ + bytes; }

  private:
    static constexpr int kBacklog = 8;
    static constexpr size_t kChunk = 64 * 1024;

    void Wake() {
        const char byte = 0;
        if (::write(wake_[1], &byte, 1) < 0) return;
    }

    int ConnectToServer() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(serverPort_));
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    // Copies what one side has to the other; false when the side closed.
    bool Pass(int from, int to, bool toServer) {
        char buffer[kChunk];
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got <= 0) return false;
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t wrote = ::write(to, buffer + sent, size_t(got - sent));
            if (wrote <= 0) return false;
            sent += wrote;
        }
        if (toServer && (toServer_ += size_t(got)) >= cutAt_) cut_ = true;
        return true;
    }

    void CloseAll() {
        for (const auto& [client, server] : pairs_) {
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
            ::close(server);
        }
        pairs_.clear();
    }

    void Accept() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = client >= 0 ? ConnectToServer() : -1;
        if (server >= 0)
            pairs_.emplace_back(client, server);
        else if (client >= 0)
            ::close(client);
    }

    void Run() {
        while (!stop_) {
            if (cut_.exchange(false)) {
                cutAt_ = SIZE_MAX;
                CloseAll();
                ++cuts_;
                frozen_ = false;
            }
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            if (!frozen_)
                for (const auto& [client, server] : pairs_) {
                    fds.push_back({client, POLLIN, 0});
                    fds.push_back({server, POLLIN, 0});
                }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) {
                char drain[16];
                if (::read(wake_[0], drain, sizeof drain) < 0) continue;
            }
            if (fds[1].revents & POLLIN) Accept();
            if (frozen_) continue;
            std::vector<std::pair<int, int>> open(pairs_.begin() + std::ptrdiff_t(fds.size() - 2) / 2,
                                                  pairs_.end());
            for (size_t i = 2; i + 1 < fds.size(); i += 2) {
                const auto [client, server] = pairs_[(i - 2) / 2];
                constexpr short kReady = POLLIN | POLLHUP | POLLERR;
                if ((!(fds[i].revents & kReady) || Pass(client, server, true)) &&
                    (!(fds[i + 1].revents & kReady) || Pass(server, client, false))) {
                    open.emplace_back(client, server);
                } else {
                    ::close(client);
                    ::close(server);
                }
            }
            pairs_ = std::move(open);
        }
    }

    int serverPort_;
    int port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false}, frozen_{false}, cut_{false};
    std::atomic<size_t> toServer_{0}, cutAt_{SIZE_MAX};
    std::atomic<unsigned> cuts_{0};
    std::vector<std::pair<int, int>> pairs_;
    std::thread thread_;
};
