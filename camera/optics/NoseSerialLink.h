// NoseSerialLink.h - a nosepiece's serial port and the worker that reads it and writes queued commands.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// One open serial port (raw 115200 8N1, no flow control) with its worker thread. The worker appends
// what arrives and writes the one queued command; it reports only through the two callbacks, which
// run on the worker and must only hand the news on.
class NoseSerialLink {
  public:
    struct Callbacks {
        std::function<void()> onData;            // bytes were appended to the received bytes
        std::function<void(int error)> onError;  // the port failed (errno, 0 when none); the worker ended
    };

    explicit NoseSerialLink(Callbacks callbacks);
    ~NoseSerialLink();
    NoseSerialLink(const NoseSerialLink&) = delete;
    NoseSerialLink& operator=(const NoseSerialLink&) = delete;

    // Opens an enumerated port and starts the worker: 0, or the errno of the failure (ENOENT for a
    // name that is not an enumerated port). An open link is closed first.
    int Open(const std::string& port, bool clearBreak);
    // Stops the worker, then closes the port and forgets what was received and queued.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // A move replaces whatever command waits; a query is dropped while one waits.
    void QueueCommand(std::string command);
    void QueueQuery(std::string query);
    // Runs `parse` on the received bytes under the lock.
    void WithReceived(const std::function<void(std::string&)>& parse);

  private:
    void Run();
    bool WritePending();
    bool ReadArrived();
    void Wake();

    Callbacks callbacks_;
    int fd_ = -1;
    int wake_ = -1;  // eventfd: a command was queued or the worker must stop
    std::atomic<bool> running_{false};
    std::mutex lock_;
    std::string received_;
    std::string pending_;
    std::thread worker_;
};
