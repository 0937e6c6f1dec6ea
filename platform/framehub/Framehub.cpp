#include "platform/framehub/Framehub.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/framehub/DriverDeviceSource.h"

namespace {

struct EngineState {
    CaptureEngineInit record{};
    std::u16string company, application, version, driverLibrary, networkLibrary;
};

struct MarkerState {
    intptr_t root = 0;
    std::u16string company, application;
};

std::mutex engineLock;
std::unique_ptr<EngineState> engine;
std::unique_ptr<MarkerState> marker;

std::u16string Copy(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

char16_t* DuplicateText(const std::u16string& text) {
    auto* out = static_cast<char16_t*>(std::calloc(text.size() + 1, sizeof(char16_t)));
    if (out) std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return out;
}

}  // namespace

int framehub_init(const CaptureEngineInit* record) {
    std::lock_guard lock(engineLock);
    if (!record || engine) return -1;
    auto state = std::make_unique<EngineState>();
    state->record = *record;
    state->company = Copy(record->company);
    state->application = Copy(record->application);
    state->version = Copy(record->version);
    state->driverLibrary = Copy(record->driverLibrary);
    state->networkLibrary = Copy(record->networkLibrary);
    // The record's texts belong to the caller; keep our own copies behind the record we hand out.
    state->record.company = state->company.c_str();
    state->record.application = state->application.c_str();
    state->record.version = state->version.c_str();
    state->record.driverLibrary = state->driverLibrary.c_str();
    state->record.networkLibrary = state->networkLibrary.c_str();
    engine = std::move(state);
    return 0;
}

void framehub_fini() {
    std::lock_guard lock(engineLock);
    engine.reset();
}

const CaptureEngineInit* framehub_record() {
    std::lock_guard lock(engineLock);
    return engine ? &engine->record : nullptr;
}

int marker_init(intptr_t root, const char16_t* company, const char16_t* application) {
    std::lock_guard lock(engineLock);
    marker = std::make_unique<MarkerState>(MarkerState{root, Copy(company), Copy(application)});
    return 0;
}

void marker_fini() {
    std::lock_guard lock(engineLock);
    marker.reset();
}

bool marker_running() {
    std::lock_guard lock(engineLock);
    return marker != nullptr;
}

FramehubDevice* framehub_enum_device() {
    std::u16string driver;
    {
        std::lock_guard lock(engineLock);
        if (!engine) return nullptr;
        driver = engine->driverLibrary;
    }
    const auto found = EnumerateDriverDevices(driver);
    if (found.empty()) return nullptr;
    auto* devices = static_cast<FramehubDevice*>(std::calloc(found.size() + 1, sizeof(FramehubDevice)));
    if (!devices) return nullptr;
    for (size_t i = 0; i < found.size(); ++i) {
        devices[i].id = DuplicateText(found[i].id);
        devices[i].name = DuplicateText(found[i].name);
        devices[i].kind = 1;
        devices[i].index = static_cast<int32_t>(i);
        devices[i].model = reinterpret_cast<intptr_t>(found[i].model);
    }
    return devices;
}

void framehub_free_dsvi(FramehubDevice* devices) {
    if (!devices) return;
    for (FramehubDevice* d = devices; d->id; ++d) {
        std::free(d->id);
        std::free(d->name);
    }
    std::free(devices);
}

void* framehub_malloc(size_t size) {
    return std::malloc(size);
}

void framehub_free(void* block) {
    std::free(block);
}
