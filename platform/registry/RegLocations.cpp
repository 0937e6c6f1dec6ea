// Where each hive keeps its file.
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/registry/RegKey.h"

namespace registry {

namespace {

std::mutex& LocationMutex() {
    static std::mutex m;
    return m;
}
std::string& UserRootSetting() {
    static std::string s;
    return s;
}
std::string& MachinePathSetting() {
    static std::string s;
    return s;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

void SetUserConfigRoot(std::string folder) {
    std::lock_guard lock(LocationMutex());
    UserRootSetting() = std::move(folder);
}

void SetMachineStorePath(std::string path) {
    std::lock_guard lock(LocationMutex());
    MachinePathSetting() = std::move(path);
}

std::string UserConfigRoot() {
    {
        std::lock_guard lock(LocationMutex());
        if (!UserRootSetting().empty()) return UserRootSetting();
    }
    const std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    const std::string home = Env("HOME");
    return (home.empty() ? std::string("/tmp") : home) + "/.config";
}

std::string MachineStorePath() {
    {
        std::lock_guard lock(LocationMutex());
        if (!MachinePathSetting().empty()) return MachinePathSetting();
    }
    const std::string env = Env("ZENVOYCAM_MACHINE_REGISTRY");
    return env.empty() ? std::string("/etc/zenvoycam/machine.reg") : env;
}

}  // namespace registry
