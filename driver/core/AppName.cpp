// AppName.cpp - the host's application name, kept under a mutex for the settings stores.
#include "driver/core/AppName.h"

#include <mutex>

namespace {

std::mutex& NameMutex() {
    static std::mutex m;
    return m;
}

std::string& StoredName() {
    static std::string name;
    return name;
}

}  // namespace

void SetAppName(const char* name) {
    std::lock_guard lock(NameMutex());
    StoredName() = name ? name : "";
}

std::string AppName() {
    std::lock_guard lock(NameMutex());
    return StoredName();
}
