// The instance lock, the hand-over sender and the listener of the running program.
#include "app/SingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/images/ImageFrames.h"
#include "platform/lingo/Utf.h"

namespace {

constexpr const char* kInstanceSocketName = "instance.socket";
constexpr const char* kInstanceLockName = "instance.lock";
constexpr int kHandOverBacklog = 8;
constexpr size_t kHandOverHeaderBytes = 8;
constexpr size_t kHandOverMaxBytes = kHandOverMaxUnits * 2;

void PutHandOverU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t GetHandOverU32(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

bool WriteAllHandOver(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadAllHandOver(int fd, uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool FillInstanceSocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::optional<std::string> InstanceFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/vireon"
                                                            : "/tmp/vireon-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat info {};
    // A folder of another user, or one others may write, could hand us a foreign socket.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::string& folder) {
    const std::string path = folder + "/" + kInstanceLockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd, folder));
}

InstanceLock::~InstanceLock() {
    ::close(fd_);
}

std::vector<uint8_t> EncodeHandOverMessage(const std::u16string& path, uint32_t tag) {
    std::vector<uint8_t> out;
    PutHandOverU32(out, tag);
    PutHandOverU32(out, uint32_t((path.size() + 1) * 2));
    for (char16_t unit : path) {
        out.push_back(uint8_t(unit));
        out.push_back(uint8_t(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

bool SendPathsToRunningInstance(const std::string& folder, const std::vector<std::string>& arguments) {
    sockaddr_un address;
    if (!FillInstanceSocketAddress(folder + "/" + kInstanceSocketName, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (!IsOpenableFile(arguments[i], false)) continue;
        // Made absolute against this process's folder; links are left for the receiver.
        std::error_code error;
        const std::string path = std::filesystem::absolute(arguments[i], error).string();
        if (error) continue;
        const auto message = EncodeHandOverMessage(Utf8ToUtf16(path));
        uint8_t answer[4];
        if (!WriteAllHandOver(fd, message.data(), message.size()) || !ReadAllHandOver(fd, answer, 4)) break;
    }
    ::close(fd);
    return true;
}

bool IsHandOverPathAcceptable(const std::string& path) {
    return !path.empty() && path[0] == '/' && path.find("://") == std::string::npos &&
           IsOpenableFile(path, false);
}

// Calls back on the event loop whenever a descriptor is readable, until stopped.
class InstanceListener::Watch : public wxEventLoopSourceHandler {
  public:
    Watch(int fd, std::function<void()> readable) : fd_(fd), readable_(std::move(readable)) { Resume(); }
    bool ok() const { return source_ != nullptr; }
    void Stop() { source_.reset(); }
    void Resume() {
        if (!source_)
            source_.reset(
                wxEventLoopBase::AddSourceForFD(fd_, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
    }
    void OnReadWaiting() override { readable_(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { readable_(); }

  private:
    int fd_;
    std::function<void()> readable_;
    std::unique_ptr<wxEventLoopSource> source_;
};

// Calls back on the event loop once the time it was started for has come.
class InstanceListener::Ticker : public wxTimer {
  public:
    explicit Ticker(std::function<void()> due) : due_(std::move(due)) {}
    void Notify() override { due_(); }

  private:
    std::function<void()> due_;
};

struct InstanceListener::Connection {
    int fd = -1;
    std::vector<uint8_t> buffer;
    std::unique_ptr<Watch> watch;
    // Messages of this sender waiting for their answer: while there are any, the turn is ours and
    // the deadline does not run.
    size_t queued = 0;
    InstanceListener::Clock::time_point deadline;
};

std::unique_ptr<InstanceListener> InstanceListener::Start(const std::string& folder, OpenPath open,
                                                          Raise raise, HandOverLimits limits) {
    const std::string path = folder + "/" + kInstanceSocketName;
    sockaddr_un address;
    if (!FillInstanceSocketAddress(path, address)) return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    // Only the lock's holder gets here, so a socket left by an ended instance is stale.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, kHandOverBacklog) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<InstanceListener> listener(
        new InstanceListener(fd, path, std::move(open), std::move(raise), limits));
    if (!listener->watch_->ok()) return nullptr;
    return listener;
}

InstanceListener::InstanceListener(int fd, std::string socketPath, OpenPath open, Raise raise,
                                   HandOverLimits limits)
    : fd_(fd),
      socketPath_(std::move(socketPath)),
      open_(std::move(open)),
      raise_(std::move(raise)),
      limits_(limits) {
    watch_ = std::make_unique<Watch>(fd_, [this] { Accept(); });
    ticker_ = std::make_unique<Ticker>([this] {
        closed_.clear();
        DropIdle();
        UpdateAccepting();
    });
}

InstanceListener::~InstanceListener() {
    *alive_ = false;
    ticker_->Stop();
    watch_.reset();
    for (auto& [id, connection] : connections_) {
        connection->watch.reset();
        ::close(connection->fd);
    }
    ::close(fd_);
    ::unlink(socketPath_.c_str());
}

void InstanceListener::Accept() {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        // The connection stays queued and the socket readable: without a pause this would spin.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            acceptResumes_ = Clock::now() + limits_.backOff;
            UpdateAccepting();
        }
        return;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return;
    }
    const uint64_t id = nextId_++;
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->watch = std::make_unique<Watch>(fd, [this, id] { Read(id); });
    connection->deadline = Clock::now() + limits_.idle;
    connections_[id] = std::move(connection);
    UpdateAccepting();
}

void InstanceListener::Read(uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& c = *found->second;
    uint8_t chunk[4096];
    const ssize_t n = ::read(c.fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        pending_.push_back({id, {}, true});
        Drop(id);
        SchedulePump();
        return;
    }
    c.buffer.insert(c.buffer.end(), chunk, chunk + n);
    c.deadline = Clock::now() + limits_.idle;
    while (c.buffer.size() >= kHandOverHeaderBytes) {
        const uint32_t tag = GetHandOverU32(c.buffer.data());
        const uint32_t length = GetHandOverU32(c.buffer.data() + 4);
        // A foreign or oversized message ends the sender's turn: nothing after it can be trusted.
        if (tag != kHandOverTag || length == 0 || length % 2 != 0 || length > kHandOverMaxBytes) {
            Drop(id);
            return;
        }
        if (c.buffer.size() < kHandOverHeaderBytes + length) break;
        std::u16string text(length / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(c.buffer[kHandOverHeaderBytes + 2 * i] |
                               c.buffer[kHandOverHeaderBytes + 2 * i + 1] << 8);
        c.buffer.erase(c.buffer.begin(), c.buffer.begin() + kHandOverHeaderBytes + length);
        if (text.back() != u'\0') {
            Drop(id);
            return;
        }
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        pending_.push_back({id, Utf16ToUtf8(text), false});
        ++c.queued;
    }
    SchedulePump();
}

void InstanceListener::Drop(uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    found->second->watch->Stop();
    ::close(found->second->fd);
    found->second->fd = -1;
    closed_.push_back(std::move(found->second));
    connections_.erase(found);
    UpdateAccepting();
}

void InstanceListener::DropIdle() {
    const Clock::time_point now = Clock::now();
    std::vector<uint64_t> idle;
    for (const auto& [id, connection] : connections_)
        if (connection->queued == 0 && connection->deadline <= now) idle.push_back(id);
    for (const uint64_t id : idle)
        Drop(id);
}

// Accepts while there is room and no pause, and wakes up at the next deadline or the pause's end.
void InstanceListener::UpdateAccepting() {
    const Clock::time_point now = Clock::now();
    if (connections_.size() < limits_.connections && now >= acceptResumes_)
        watch_->Resume();
    else
        watch_->Stop();
    std::optional<Clock::time_point> next;
    if (now < acceptResumes_) next = acceptResumes_;
    for (const auto& [id, connection] : connections_)
        if (connection->queued == 0 && (!next || connection->deadline < *next)) next = connection->deadline;
    if (!next) {
        ticker_->Stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
    ticker_->StartOnce(int(std::max<std::chrono::milliseconds::rep>(wait.count(), 1)));
}

void InstanceListener::SchedulePump() {
    if (!wxTheApp) return;
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive] {
        if (const auto token = alive.lock(); token && *token) Pump();
    });
}

// Opening can show a message box whose loop runs the callbacks again: one pump at a time, in order.
void InstanceListener::Pump() {
    if (busy_) return;
    busy_ = true;
    closed_.clear();
    while (!pending_.empty()) {
        const Pending item = pending_.front();
        pending_.pop_front();
        if (item.done) {
            if (raise_) raise_();
            continue;
        }
        // The sender is answered before the path opens: opening may wait on a message box here, and the
        // second start, which has no window, would wait with it.
        if (const auto found = connections_.find(item.connection); found != connections_.end()) {
            --found->second->queued;
            found->second->deadline = Clock::now() + limits_.idle;
            const uint8_t answer[4] = {1, 0, 0, 0};
            if (!WriteAllHandOver(found->second->fd, answer, sizeof answer)) Drop(item.connection);
        }
        if (!item.path.empty() && IsHandOverPathAcceptable(item.path) && open_) open_(item.path);
    }
    busy_ = false;
    UpdateAccepting();
}
