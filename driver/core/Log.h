// Log.h - the driver's one diagnostic log and the process-wide flag word that gates it.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

// The driver's one diagnostic log and its process-wide flag word. Call sites test the flag word with
// one of the LOGMASK_* masks before they format anything; LogPrintf itself never tests it.

constexpr uint32_t LOG_ERROR = 0x100;
constexpr uint32_t LOG_DEBUG = 0x200;
constexpr uint32_t LOG_DEFECT = 0x400;
constexpr uint32_t LOG_LUT = 0x1000;
constexpr uint32_t USE_IPP = 0x2000;
constexpr uint32_t USE_SIMD = 0x4000;
constexpr uint32_t LOG_VERBOSE = 0x8000;
constexpr uint32_t LOG_TRACE = 0x10000;
constexpr uint32_t LOG_LOCALTIME = 0x20000;
constexpr uint32_t BARE_DEVICE = 0x80000;
constexpr uint32_t USE_IPP_LUT = 0x100000;

constexpr uint32_t LOG_LEVEL_BITS = LOG_ERROR | LOG_DEBUG | LOG_VERBOSE;
constexpr uint32_t LOGMASK_ERROR = 0x8300;    // errors and failures
constexpr uint32_t LOGMASK_DEBUG = 0x8200;    // ordinary trace of every operation
constexpr uint32_t LOGMASK_VERBOSE = 0x8000;  // per-frame and per-transfer lines

constexpr const char* kLibraryVersion = "59.30004.20251116";
constexpr const char16_t* kLibraryVersionWide = u"59.30004.20251116";

extern std::atomic<uint32_t> logFlags;
extern std::atomic<int> logFile;  // -1: lines go to standard error
extern std::atomic<uint32_t> logStartMs;

// True when any bit of the mask is set; extra detail is LogOn(LOGMASK_DEBUG) && LogTrace().
inline bool LogOn(uint32_t mask) {
    return (logFlags.load(std::memory_order_relaxed) & mask) != 0;
}
// A wide path as bytes for a log line (paths are ASCII).
inline std::string NarrowForLog(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}
inline bool LogDebugOn() {
    return LogOn(LOGMASK_DEBUG);
}
inline bool LogTrace() {
    return LogOn(LOG_TRACE);
}

int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogWrite(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
int LogText(const char* text);
// Traces the arguments of an exported call as "<tag>: arg = (<arguments>)"; callers test 0x8200 first.
void LogArgs(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Milliseconds of the monotonic clock modulo 2^32.
uint32_t MonotonicMs();

// Opens the first existing X.log, X.alog, X.glog ... beside the library file at `libraryPath`.
void LogOpenBesideModule(const std::string& libraryPath);
// Opens (creates or truncates) `path` as the log file; fails when one is already open.
int32_t LogOpenFile(const std::string& path);
void LogHeader(bool withTimeLine);

// logFlags = set | (logFlags & ~clear).
void PutPrivateFlag(uint32_t set, uint32_t clear);
// Level 0 none, 1 error, 2 debug, 3 or 4 verbose; 1 when already at that level, else 0; E_INVALIDARG.
int LogSetLevel(int level);

uint32_t CountPhysicalCores();
// Full path of the file this code was loaded from (the driver library, or the program it is linked into).
std::string OwnModulePath();
