// SingleInstance.h - one running program per user: instance lock, file hand-over and its listener.
#pragma once
// One running program per user: the instance lock, the hand-over of a second start's files and the
// listener of the running program that opens them.

#include <wx/evtloopsrc.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// "OPEN" in memory order: the tag of one hand-over message.
constexpr uint32_t kHandOverTag = 0x4E45504F;
// The longest path a message carries, in UTF-16 units with its terminating zero.
constexpr uint32_t kHandOverMaxUnits = 4096;

// The user's own folder of the lock and the socket: "vireon" under $XDG_RUNTIME_DIR (or /tmp with
// the user id when unset), made 0700; null when it exists with other rights or another owner.
std::optional<std::string> InstanceFolder();

// The lock that makes a process the first instance; held for the life of the object.
class InstanceLock {
  public:
    // The lock of `folder`; null when another process holds it.
    static std::unique_ptr<InstanceLock> TryAcquire(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    const std::string& folder() const { return folder_; }

  private:
    InstanceLock(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}
    int fd_;
    std::string folder_;
};

// One message: tag, byte length and the path as UTF-16 with its terminating zero.
std::vector<uint8_t> EncodeHandOverMessage(const std::u16string& path, uint32_t tag = kHandOverTag);

// The second start's side: sends every argument after the program's name that the image file
// component opens, made absolute, to the running instance in `folder`, each after the one before
// was handled. False when no instance listens there.
bool SendPathsToRunningInstance(const std::string& folder, const std::vector<std::string>& arguments);

// What the running instance grants its hand-over senders, so that idle or numerous local clients
// cannot take its descriptors or its time.
struct HandOverLimits {
    // Senders served at once; later ones wait in the socket's queue until one is done.
    size_t connections = 8;
    // A sender that sends nothing this long while it is its turn loses its connection.
    std::chrono::milliseconds idle{10000};
    // Accepting pauses this long when the process has no descriptor left for a new connection.
    std::chrono::milliseconds backOff{1000};
};

// The running instance's side: accepts hand-over connections of the same user on the event loop.
// `open` gets each absolute image path in the order sent; `raise` runs when a sender is done.
class InstanceListener {
  public:
    using OpenPath = std::function<void(const std::string&)>;
    using Raise = std::function<void()>;

    // Null when the socket cannot be made.
    static std::unique_ptr<InstanceListener> Start(const std::string& folder, OpenPath open, Raise raise,
                                                   HandOverLimits limits = {});
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // Senders connected and being served at this moment.
    size_t ConnectionCount() const { return connections_.size(); }

  private:
    using Clock = std::chrono::steady_clock;
    class Watch;
    class Ticker;
    struct Connection;
    // A path to open and answer, or (empty `path`, `done`) a sender that has finished.
    struct Pending {
        uint64_t connection;
        std::string path;
        bool done;
    };

    InstanceListener(int fd, std::string socketPath, OpenPath open, Raise raise, HandOverLimits limits);
    void Accept();
    void Read(uint64_t id);
    void Drop(uint64_t id);
    void SchedulePump();
    void Pump();
    void DropIdle();
    void UpdateAccepting();

    int fd_;
    std::string socketPath_;
    OpenPath open_;
    Raise raise_;
    HandOverLimits limits_;
    std::unique_ptr<Watch> watch_;
    std::unique_ptr<Ticker> ticker_;
    Clock::time_point acceptResumes_;
    std::map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Connection>> closed_;  // freed outside their own callbacks
    std::deque<Pending> pending_;
    uint64_t nextId_ = 1;
    bool busy_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether a received path may be opened: absolute, no URL, an extension the program opens.
bool IsHandOverPathAcceptable(const std::string& path);
