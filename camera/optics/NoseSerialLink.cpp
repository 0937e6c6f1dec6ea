// NoseSerialLink.cpp - opening the port with termios and the worker that polls it and its wake-up eventfd.
#include "camera/optics/NoseSerialLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "camera/optics/NoseProtocol.h"
#include "camera/optics/SerialPorts.h"

namespace {

constexpr size_t kReadChunk = 256;

int ConfigurePort(int fd) {
    if (ioctl(fd, TIOCEXCL) != 0) return errno;
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return errno;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return errno;
    tcflush(fd, TCIOFLUSH);
    return 0;
}

}  // namespace

NoseSerialLink::NoseSerialLink(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

NoseSerialLink::~NoseSerialLink() {
    Close();
}

int NoseSerialLink::Open(const std::string& port, bool clearBreak) {
    Close();
    if (!IsEnumeratedSerialPort(port)) return ENOENT;
    const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    if (const int error = ConfigurePort(fd)) {
        ::close(fd);
        return error;
    }
    // Pseudo-terminals know no break; a port that cannot clear one is still usable.
    if (clearBreak) ioctl(fd, TIOCCBRK);
    const int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    wake_ = wake;
    running_ = true;
    worker_ = std::thread([this] { Run(); });
    return 0;
}

void NoseSerialLink::Close() {
    if (worker_.joinable()) {
        running_ = false;
        Wake();
        worker_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    if (wake_ >= 0) ::close(wake_);
    fd_ = wake_ = -1;
    std::lock_guard<std::mutex> hold(lock_);
    received_.clear();
    pending_.clear();
}

void NoseSerialLink::QueueCommand(std::string command) {
    if (!IsOpen() || command.empty()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        pending_ = std::move(command);
    }
    Wake();
}

void NoseSerialLink::QueueQuery(std::string query) {
    if (!IsOpen() || query.empty()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!pending_.empty()) return;
        pending_ = std::move(query);
    }
    Wake();
}

void NoseSerialLink::WithReceived(const std::function<void(std::string&)>& parse) {
    std::lock_guard<std::mutex> hold(lock_);
    parse(received_);
}

void NoseSerialLink::Wake() {
    const uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]]
        const ssize_t written = ::write(wake_, &one, sizeof one);
}

void NoseSerialLink::Run() {
    while (running_) {
        pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            callbacks_.onError(errno);
            return;
        }
        if (!running_) return;
        if (watched[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
            if (!WritePending()) return;
        }
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            if (!ReadArrived()) return;
    }
}

bool NoseSerialLink::WritePending() {
    std::string command;
    {
        std::lock_guard<std::mutex> hold(lock_);
        command.swap(pending_);
    }
    size_t done = 0;
    while (done < command.size() && running_) {
        ssize_t n = ::write(fd_, command.data() + done, command.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // Waits for room, or for Close.
            pollfd watched[2] = {{fd_, POLLOUT, 0}, {wake_, POLLIN, 0}};
            if (::poll(watched, 2, -1) >= 0 && !(watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
                continue;
            n = 0;  // the port hung up while full
        }
        // A port that takes no more bytes is as broken as one that gives none.
        callbacks_.onError(n < 0 ? errno : EIO);
        return false;
    }
    return true;
}

bool NoseSerialLink::ReadArrived() {
    char buffer[kReadChunk];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            received_.append(buffer, size_t(n));
            if (received_.size() > kNoseReceivedLimit)
                received_.erase(0, received_.size() - kNoseReceivedLimit);
        }
        callbacks_.onData();
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    // End of file: the device went away.
    callbacks_.onError(n < 0 ? errno : EIO);
    return false;
}
