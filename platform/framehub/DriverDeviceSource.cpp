#include "platform/framehub/DriverDeviceSource.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

#include "platform/framehub/ProgramModule.h"

// The driver's own record type, named so that the entry point is called through its exported type.
struct ZenvoycamDeviceV2;

namespace {

// One entry of the driver's enumeration, as the driver fills it.
struct DriverEnumRecord {
    char16_t displayName[64];
    char16_t id[64];
    const void* model;
};
static_assert(sizeof(DriverEnumRecord) == 264);

constexpr unsigned kMaxDevices = 128;  // the driver never lists more

using PrefixFn = const char* (*)();
using EnumFn = uint32_t (*)(ZenvoycamDeviceV2*);

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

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
    const auto prefix = reinterpret_cast<PrefixFn>(dlsym(module, "DllPrefix"));
    const char* text = prefix ? prefix() : nullptr;
    if (text) {
        char name[256];
        std::snprintf(name, sizeof name, "%s_%s", text, "EnumV2");
        const auto enumerate = reinterpret_cast<EnumFn>(dlsym(module, name));
        if (enumerate) {
            DriverEnumRecord records[kMaxDevices] = {};
            const unsigned count = enumerate(reinterpret_cast<ZenvoycamDeviceV2*>(records));
            for (unsigned i = 0; i < count && i < kMaxDevices; ++i)
                devices.push_back(
                    {Bounded(records[i].displayName, 64), Bounded(records[i].id, 64), records[i].model});
        }
    }
    dlclose(module);
    return devices;
}
