// Entry points of the log and the flag word.
#include "driver/api/zenvoycam.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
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
