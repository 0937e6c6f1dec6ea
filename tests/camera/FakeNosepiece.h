// FakeNosepiece.h - a pseudo-terminal whose master end plays a nosepiece, offered as a serial port.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "camera/optics/SerialPorts.h"
#include "tests/support/GuiHarness.h"

// A pseudo-terminal whose master end plays the nosepiece; its slave is offered as a serial port.
class FakeNosepiece {
  public:
    FakeNosepiece() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
        SetTestSerialPort(path_);
    }
    ~FakeNosepiece() {
        Unplug();
        SetTestSerialPort({});
    }
    const std::string& Path() const { return path_; }
    void Send(const std::string& bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The bytes the host wrote, read until `count` arrived (the user-interface loop keeps running). No more
    // than `count` is taken from the terminal, so a writer blocked on a full terminal stays blocked.
    std::string Read(size_t count) {
        GuiWaitFor([&] {
            Drain(count);
            return got_.size() >= count;
        });
        const std::string bytes = got_.substr(0, std::min(count, got_.size()));
        got_.erase(0, bytes.size());
        return bytes;
    }
    // How many bytes the host wrote that were not read yet.
    size_t Waiting() {
        Drain();
        return got_.size();
    }
    // Forgets what the host wrote so far.
    void Discard() {
        Drain();
        got_.clear();
    }
    void Unplug() {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        master_ = slave_ = -1;
    }

  private:
    void Drain(size_t wanted = std::string::npos) {
        pollfd in{master_, POLLIN, 0};
        char buffer[1024];
        while (master_ >= 0 && got_.size() < wanted && poll(&in, 1, 0) > 0 && (in.revents & POLLIN)) {
            const ssize_t n = read(master_, buffer, std::min(sizeof buffer, wanted - got_.size()));
            if (n <= 0) break;
            got_.append(buffer, size_t(n));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string got_;
};
