// Log.cpp - formats and writes the driver's diagnostic log lines to a file or standard error.
#include "driver/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "driver/core/HResult.h"

// Formats log lines in stack buffers and hands each to a single write call, on the log file's
// descriptor or on standard error while that is -1. LogPrintf and LogArgs pass through LogWrite to
// LogText, which picks the target; none of them tests the level bits. The flags, descriptor and
// start time are atomics shared by all threads. Either open function installs a descriptor only by
// swapping it in for -1, so the first one stays in place.
std::atomic<uint32_t> logFlags{0};
std::atomic<int> logFile{-1};
std::atomic<uint32_t> logStartMs{0};

namespace {

constexpr size_t kMessageSize = 2048;
// Twice the message size, so a message from LogWrite, at most 2047 characters, fits with its time
// stamp, thread number and line end.
constexpr size_t kLineSize = 4096;

unsigned ThreadId() {
    return static_cast<unsigned>(gettid());
}

// Standard error stands in for the debugger output: one write per line keeps threads apart.
int WriteToStderr(const char* text) {
    const uint32_t ms = MonotonicMs();
    char line[kLineSize];
    // 3725042 ms prints as 1:02:05.042.
    const int n = snprintf(line, sizeof line, "#:[%u:%02u:%02u.%03u][%u]%s\n", ms / 3600000u,
                           (ms / 60000u) % 60u, (ms / 1000u) % 60u, ms % 1000u, ThreadId(), text);
    if (n > 0) {
        // snprintf returns the length the whole text would have had, so a cut line is written as
        // the 4095 characters that are in the buffer, without its line end.
        const size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
        [[maybe_unused]] ssize_t w = write(STDERR_FILENO, line, len);
    }
    return 0;
}

int WriteToFile(int fd, const char* text) {
    char line[kLineSize];
    int n;
    if (logFlags.load(std::memory_order_relaxed) & LOG_LOCALTIME) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        n = snprintf(line, sizeof line, "[%02d%02d %02d:%02d:%02d.%03d][%u]%s%s", local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(now.tv_nsec / 1000000), ThreadId(), text, "\r\n");
    } else {
        // Unsigned subtraction stays right when the millisecond counter wraps: a start of
        // 4294967000 and a present value of 704 give 1000 ms.
        const uint32_t d = MonotonicMs() - logStartMs.load(std::memory_order_relaxed);
        n = snprintf(line, sizeof line, "[%02u:%02u:%02u.%03u][%u]%s%s", d / 3600000u,
                     (d / 1000u % 3600u) / 60u, d / 1000u % 60u, d % 1000u, ThreadId(), text, "\r\n");
    }
    if (n <= 0) return n;
    const size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
    return static_cast<int>(write(fd, line, len));
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Letter groups in the order they are tried: none, singles, ordered pairs, then all three orderings.
constexpr const char* kGroups[] = {"",   "a",  "g",   "l",   "ag",  "al",  "ga",  "gl",
                                   "la", "lg", "agl", "alg", "gal", "gla", "lag", "lga"};

bool Has(const char* group, char letter) {
    for (; *group; ++group)
        if (*group == letter) return true;
    return false;
}

}  // namespace

uint32_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Computed in 64 bits and then cut to the low 32, so the result wraps about every 49.7 days;
    // take differences in uint32_t.
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

int LogText(const char* text) {
    const int fd = logFile.load(std::memory_order_acquire);
    if (fd < 0) return WriteToStderr(text);
    return WriteToFile(fd, text);
}

int LogWrite(const char* format, va_list args) {
    char message[kMessageSize];
    // Longer messages are cut to 2047 characters. The argument list is used up here and cannot be
    // read again.
    vsnprintf(message, sizeof message, format, args);
    return LogText(message);
}

int LogPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = LogWrite(format, args);
    va_end(args);
    return result;
}

void LogArgs(const char* tag, const char* format, ...) {
    char arguments[kMessageSize];
    va_list args;
    va_start(args, format);
    vsnprintf(arguments, sizeof arguments, format, args);
    va_end(args);
    // The formatted arguments go in through %s, so a percent sign inside them is not taken for a
    // format.
    LogPrintf("%s: arg = (%s)", tag, arguments);
}

void LogOpenBesideModule(const std::string& libraryPath) {
    const size_t slash = libraryPath.rfind('/');
    const size_t dot = libraryPath.rfind('.');
    // Only a dot in the file name itself starts the extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    // The dot is kept: /opt/libx.so gives the stem "/opt/libx.", and group "ag" then makes
    // /opt/libx.aglog.
    const std::string stem = libraryPath.substr(0, dot + 1);
    for (const char* group : kGroups) {
        const std::string candidate = stem + group + "log";
        if (!FileExists(candidate)) continue;
        // There is no O_CREAT, so only a file that already exists turns this log on. The letter a
        // keeps its earlier contents; without it the file is emptied.
        const int mode = O_WRONLY | O_CLOEXEC | (Has(group, 'a') ? O_APPEND : O_TRUNC);
        const int fd = open(candidate.c_str(), mode);
        if (fd < 0) continue;
        int none = -1;
        // If another thread installed a descriptor first, this one is closed and the flags stay
        // untouched.
        if (!logFile.compare_exchange_strong(none, fd)) {
            close(fd);
            return;
        }
        // The mask clears the error, debug, trace and local-time bits, so the file's letters alone
        // decide the last two and verbose becomes the only level.
        uint32_t flags = logFlags.load() & ~0x30300u;
        flags |= LOG_VERBOSE | (Has(group, 'g') ? LOG_TRACE : 0u) | (Has(group, 'l') ? LOG_LOCALTIME : 0u);
        logFlags.store(flags);
        logStartMs.store(MonotonicMs());
        return;
    }
}

int32_t LogOpenFile(const std::string& path) {
    // Checked before open, because O_TRUNC would empty the file at path even when the call then
    // fails. The exchange below settles a race between two callers.
    if (logFile.load() >= 0) return E_UNEXPECTED;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
            case EEXIST:
            case EINVAL:
            case ENAMETOOLONG:
            case EISDIR:
                return E_INVALIDARG;
            case EACCES:
            case EPERM:
            case EROFS:
                return E_ACCESSDENIED;
            default:
                return E_FAIL;
        }
    }
    int none = -1;
    if (!logFile.compare_exchange_strong(none, fd)) {
        close(fd);
        return E_UNEXPECTED;
    }
    // The start time is not set here; with this flag, lines carry the wall clock and do not need
    // it.
    logFlags.fetch_or(LOG_LOCALTIME);
    return S_OK;
}

void PutPrivateFlag(uint32_t set, uint32_t clear) {
    // A bit in both set and clear ends up set.
    logFlags.store(set | (logFlags.load() & ~clear));
}

int LogSetLevel(int level) {
    uint32_t set = 0;
    uint32_t clear = 0;
    switch (level) {
        case 0:
            clear = LOG_LEVEL_BITS;
            break;
        case 1:
            set = LOG_ERROR;
            clear = LOG_DEBUG | LOG_VERBOSE;
            break;
        case 2:
            set = LOG_DEBUG;
            clear = LOG_ERROR | LOG_VERBOSE;
            break;
        case 3:
        case 4:
            set = LOG_VERBOSE;
            clear = LOG_ERROR | LOG_DEBUG;
            break;
        default:
            return E_INVALIDARG;
    }
    const uint32_t before = logFlags.load();
    // Compares only the level bits: at verbose (0x8000), level 3 returns 1, while level 2 finds
    // 0x8000 instead of 0x200 and returns 0.
    const bool already = level == 0 ? (before & LOG_LEVEL_BITS) == 0 : (before & (set | clear)) == set;
    PutPrivateFlag(set, clear);
    return already ? 1 : 0;
}
