// DriverDeviceSource.cpp - loads the driver library and lists its cameras through EnumV2.
#include "platform/framehub/DriverDeviceSource.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

#include "driver/include/zenvoycam.h"
#include "platform/framehub/ProgramModule.h"

namespace {

// Loads the driver library, asks it for its export prefix, looks up the prefixed list function and
// copies its fixed-size records into a vector. A failed load or a missing export gives an empty
// vector, with no error code.
constexpr unsigned kMaxDevices = 128;  // the driver never lists more

// Each UTF-16 unit from 0x80 up becomes one '?', so a surrogate pair gives two.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Stops at the terminator or at `capacity`, so a field filled to its last unit is not read past
// its end.
std::u16string Bounded(const char16_t* text, size_t capacity) {
    size_t n = 0;
    while (n < capacity && text[n])
        ++n;
    return std::u16string(text, n);
}

}  // namespace

std::vector<DriverDevice> EnumerateDriverDevices(const std::u16string& driverLibrary) {
    void* module = LoadProgramLibrary(ProgramFolder(), Narrow(driverLibrary));
    if (!module) return {};
    std::vector<DriverDevice> devices;
    const auto prefix = reinterpret_cast<decltype(&::DllPrefix)>(dlsym(module, "DllPrefix"));
    const char* text = prefix ? prefix() : nullptr;
    if (text) {
        char name[256];
        // A prefix of "Abc" gives "Abc_EnumV2".
        std::snprintf(name, sizeof name, "%s_%s", text, "EnumV2");
        const auto enumerate = reinterpret_cast<decltype(&::Zenvoycam_EnumV2)>(dlsym(module, name));
        if (enumerate) {
            ZenvoycamDeviceV2 records[kMaxDevices] = {};
            const unsigned count = enumerate(records);
            // The second bound keeps the loop inside `records` whatever count comes back. Entries
            // with zero preview sizes stay in the list with `camera` false; a null model counts as
            // a camera.
            for (unsigned i = 0; i < count && i < kMaxDevices; ++i)
                devices.push_back({Bounded(records[i].displayname, 64), Bounded(records[i].id, 64),
                                   records[i].model, !records[i].model || records[i].model->preview > 0});
        }
    }
    // Also reached when an export was not found, so the load is still paired with a close.
    dlclose(module);
    return devices;
}
