// Entry points of the log and the flag word.
#include <cstdarg>

#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"
#include "platform/registry/Utf16Text.h"

int32_t DllputPrivateFlag(uint32_t set, uint32_t clear) {
    PutPrivateFlag(set, clear);
    return S_OK;
}

uint32_t DllgetPrivateFlag(void) {
    return logFlags.load();
}

int32_t Zenvoycam_log_File(const char16_t* path) {
    if (path == nullptr || *path == u'\0') return E_INVALIDARG;
    return LogOpenFile(registry::Utf16ToUtf8(path));
}

int Zenvoycam_log_Level(int level) {
    return LogSetLevel(level);
}

namespace {

// Level 0 always writes, 1 with any level bit, 2 at debug or verbose, any other only at verbose.
bool LevelWrites(int32_t level) {
    switch (level) {
        case 0:
            return true;
        case 1:
            return LogOn(LOGMASK_ERROR);
        case 2:
            return LogOn(LOGMASK_DEBUG);
        default:
            return LogOn(LOGMASK_VERBOSE);
    }
}

uint8_t LogStr(int32_t level, const char* text) {
    if (!LevelWrites(level) || text == nullptr) return 0;
    LogText(text);
    return 1;
}

uint8_t LogFormat(int32_t level, const char* format, va_list args) {
    if (!LevelWrites(level) || format == nullptr) return 0;
    LogWrite(format, args);
    return 1;
}

}  // namespace

uint8_t Zenvoycam_log_str(int32_t level, const char* text) {
    return LogStr(level, text);
}

uint8_t Dlllogstr(int32_t level, const char* text) {
    return LogStr(level, text);
}

uint8_t Zenvoycam_log(int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const uint8_t written = LogFormat(level, format, args);
    va_end(args);
    return written;
}

uint8_t Dlllog(int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const uint8_t written = LogFormat(level, format, args);
    va_end(args);
    return written;
}
