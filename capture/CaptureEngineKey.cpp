// CaptureEngineKey.cpp - reading and writing the capture engine's DWORD settings.
#include "capture/CaptureEngineKey.h"

#include <mutex>

#include "platform/registry/RegKey.h"

namespace {

std::mutex g_captureEngineKeyLock;
std::string g_captureEngineKeyPath;

std::string CaptureEngineKeyPath() {
    std::lock_guard<std::mutex> guard(g_captureEngineKeyLock);
    return g_captureEngineKeyPath;
}

}  // namespace

void SetCaptureEngineKey(const std::string& registryKey) {
    std::lock_guard<std::mutex> guard(g_captureEngineKeyLock);
    g_captureEngineKeyPath = registryKey.empty() ? std::string() : "Software\\" + registryKey + "\\framehub";
}

uint32_t ReadCaptureEngineDword(const std::string& name) {
    const std::string path = CaptureEngineKeyPath();
    if (path.empty()) return 1;
    const auto key = registry::RegKey::Create(registry::Hive::CurrentUser, path);
    if (!key) return 1;
    return key->QueryDword(name).value_or(1);
}

bool WriteCaptureEngineDword(const std::string& name, uint32_t value) {
    const std::string path = CaptureEngineKeyPath();
    if (path.empty()) return false;
    const auto key = registry::RegKey::Create(registry::Hive::CurrentUser, path);
    return key && key->SetDword(name, value);
}
