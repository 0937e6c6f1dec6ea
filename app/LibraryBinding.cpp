// LibraryBinding.cpp - loading the driver and network-camera libraries and binding their entry points.
#include "app/LibraryBinding.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "app/ProductConfig.h"
#include "platform/framehub/ProgramModule.h"

ZenvoycamApi g_zenvoycam;
OrielnamApi g_orielnam;

namespace {

// Fn is deduced from the slot, so the cast follows the slot's declared type. A name the library
// does not export stores null, which callers test before the call.
template <typename Fn>
void Plain(void* module, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(dlsym(module, name));
}

// Without a prefix no full name can be formed, so the slot is set to null without a lookup.
template <typename Fn>
void Prefixed(void* module, const char* name, const char* prefix, Fn& slot) {
    slot = prefix ? reinterpret_cast<Fn>(BindPrefixedEntry(module, name, prefix)) : nullptr;
}

// The prefix is asked of the library itself through its unprefixed DllPrefix export. Null means
// that the export is absent or that it returned null; the callers treat both alike.
const char* CallPrefix(void* module) {
    const auto prefix = reinterpret_cast<decltype(&::DllPrefix)>(dlsym(module, "DllPrefix"));
    return prefix ? prefix() : nullptr;
}

std::string MissingMessage(const std::string& name) {
    char text[512];
    std::snprintf(text, sizeof text, "%s is missing.", name.c_str());
    return text;
}

}  // namespace

// With prefix "Abc" and name "Open" the symbol looked up is "Abc_Open". A joined name may have at
// most 255 characters, as the terminator takes the last byte; a longer one gives null instead of a
// lookup of the cut name.
void* BindPrefixedEntry(void* module, const char* name, const char* prefix) {
    char full[256];
    const int n = std::snprintf(full, sizeof full, "%s_%s", prefix, name);
    if (n < 0 || static_cast<size_t>(n) >= sizeof full) return nullptr;
    return dlsym(module, full);
}

// The driver is bound before the network library is tried. When the second load fails, the result
// is not ok although the driver's slots in zen are already filled.
LibraryBinding::Result LibraryBinding::Bind(const std::string& folder, const std::string& driverName,
                                            const std::string& networkName, ZenvoycamApi& zen,
                                            OrielnamApi& oriel) {
    driver_ = LoadProgramLibrary(folder, driverName);
    if (!driver_) return {false, MissingMessage(driverName)};
    BindDriver(zen);
    network_ = LoadProgramLibrary(folder, networkName);
    if (!network_) return {false, MissingMessage(networkName)};
    BindNetwork(oriel);
    return {true, {}};
}

void LibraryBinding::BindDriver(ZenvoycamApi& zen) {
    decltype(&::Dlllogstr) logstr = nullptr;
    Plain(driver_, "Dlllogstr", logstr);
    // The log entry is optional and used just here, so it has a local slot instead of one in the
    // record.
    if (logstr) logstr(0, (std::string("exe: ") + kBuildNumber).c_str());

    // A driver without DllPrefix still runs; only its prefixed camera entries are absent.
    const char* prefix = CallPrefix(driver_);
    driverPrefix_ = prefix != nullptr;
    Prefixed(driver_, "deBayerV2", prefix, zen.deBayerV2);
    Prefixed(driver_, "write_UART", prefix, zen.write_UART);
    Prefixed(driver_, "read_UART", prefix, zen.read_UART);
    Plain(driver_, "DllputPrivateFlag", zen.DllputPrivateFlag);
    Plain(driver_, "DllgetPrivateFlag", zen.DllgetPrivateFlag);
    Plain(driver_, "DllGetDefAE", zen.DllGetDefAE);
    Plain(driver_, "DllAwbOnce", zen.DllAwbOnce);
    Plain(driver_, "DllGigeWriteId", zen.DllGigeWriteId);
    Plain(driver_, "DllGigeReadId", zen.DllGigeReadId);
    Plain(driver_, "DllWritePtr", zen.DllWritePtr);
    Plain(driver_, "DllLensName", zen.DllLensName);
    Prefixed(driver_, "EnumV2", prefix, zen.EnumV2);
    Prefixed(driver_, "Open", prefix, zen.Open);

    // 500 stands when the entry is absent or returns a negative code; the value is taken over only
    // on success.
    defaultAE_ = 500;
    if (zen.DllGetDefAE) {
        uint16_t target = 0;
        if (zen.DllGetDefAE(nullptr, &target) >= 0) defaultAE_ = target;
    }
    decltype(&::DllAfStep) afStep = nullptr;
    Plain(driver_, "DllAfStep", afStep);
    afStep_ = afStep ? afStep() : 0;
    // Both an absent entry and a reported step of 0 end up as 5, so autofocusStep() does not
    // return 0 after the driver is bound.
    if (afStep_ == 0) afStep_ = 5;
}

// Each network entry is looked up with the prefix, so a library that gives none leaves the whole
// record null. Bind still reports success then, and networkHasPrefix() tells the difference.
void LibraryBinding::BindNetwork(OrielnamApi& o) {
    const char* prefix = CallPrefix(network_);
    networkPrefix_ = prefix != nullptr;
    Prefixed(network_, "Open", prefix, o.Open);
    Prefixed(network_, "PriFlag", prefix, o.PriFlag);
    Prefixed(network_, "StartPushMode", prefix, o.StartPushMode);
    Prefixed(network_, "Stop", prefix, o.Stop);
    Prefixed(network_, "get_Chrome", prefix, o.get_Chrome);
    Prefixed(network_, "get_Duration", prefix, o.get_Duration);
    Prefixed(network_, "get_HFlip", prefix, o.get_HFlip);
    Prefixed(network_, "get_Device", prefix, o.get_Device);
    Prefixed(network_, "get_Negative", prefix, o.get_Negative);
    Prefixed(network_, "get_Para", prefix, o.get_Para);
    Prefixed(network_, "get_Size", prefix, o.get_Size);
    Prefixed(network_, "get_CapSize", prefix, o.get_CapSize);
    Prefixed(network_, "get_VFlip", prefix, o.get_VFlip);
    Prefixed(network_, "put_Chrome", prefix, o.put_Chrome);
    Prefixed(network_, "put_VFlip", prefix, o.put_VFlip);
    Prefixed(network_, "put_HFlip", prefix, o.put_HFlip);
    Prefixed(network_, "put_Negative", prefix, o.put_Negative);
    Prefixed(network_, "put_Para", prefix, o.put_Para);
    Prefixed(network_, "get_Pos", prefix, o.get_Pos);
    Prefixed(network_, "Capture", prefix, o.Capture);
    Prefixed(network_, "get_Codec", prefix, o.get_Codec);
    Prefixed(network_, "Dfc", prefix, o.Dfc);
    Prefixed(network_, "Step", prefix, o.Step);
    Prefixed(network_, "get_Size_ById", prefix, o.get_Size_ById);
}
