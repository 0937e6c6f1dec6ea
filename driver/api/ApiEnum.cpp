// Enumeration and open exports.
#include <cstddef>

#include "driver/api/ArgText.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/include/zenvoycam.h"
#include "driver/pipeline/PixelKinds.h"

// The public records are the driver's own records seen from outside.
static_assert(sizeof(ZenvoycamDeviceV2) == sizeof(DeviceEntry));
// Entries() and the model exports reinterpret pointers instead of copying records, so equal
// offsets are what keep field reads correct. Moving one of these fields in only one of the two
// layouts stops the build here.
static_assert(offsetof(ZenvoycamDeviceV2, id) == offsetof(DeviceEntry, id));
static_assert(offsetof(ZenvoycamDeviceV2, model) == offsetof(DeviceEntry, model));
static_assert(offsetof(ZenvoycamModelV2, flag) == offsetof(ModelInfo, flag));
static_assert(offsetof(ZenvoycamModelV2, xpixsz) == offsetof(ModelInfo, pixelSizeX));
static_assert(offsetof(ZenvoycamModelV2, res) == offsetof(ModelInfo, res));

namespace {

DeviceEntry* Entries(ZenvoycamDeviceV2* list) {
    return reinterpret_cast<DeviceEntry*>(list);
}

HZenvoycam Open(const char16_t* id) {
    if (LogOn(LOGMASK_DEBUG)) {
        // The ArgText temporary lives until the end of this full expression, so its c_str() stays
        // valid throughout the LogArgs call.
        LogArgs("Api_Open", "%s", ArgText(id).c_str());
    }
    return OpenByText(id);
}

}  // namespace

uint32_t Zenvoycam_EnumV2(ZenvoycamDeviceV2* list) {
    return EnumSorted(Entries(list));
}

uint32_t DllEnumV2(ZenvoycamDeviceV2* list) {
    return EnumSorted(Entries(list));
}

uint32_t DllEnumCamera(ZenvoycamDeviceV2* list) {
    return EnumCameras(Entries(list));
}

HZenvoycam Zenvoycam_Open(const char16_t* id) {
    return Open(id);
}

HZenvoycam DllOpen(const char16_t* id) {
    return Open(id);
}

HZenvoycam Zenvoycam_OpenByIndex(uint32_t index) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_OpenByIndex", "%u", index);
    return OpenByIndex(index);
}

const ZenvoycamModelV2* Zenvoycam_get_Model(uint16_t vid, uint16_t pid) {
    // The vendor check comes first, so a pair it refuses yields null even if the table lists it. A
    // found model is returned as a pointer into the table entry, not a copy, so callers must not
    // free it.
    if (!AcceptedVendor(vid, pid)) {
        return nullptr;
    }
    const ModelEntry* entry = ModelTable::Instance().Find(vid, pid);
    return entry != nullptr ? reinterpret_cast<const ZenvoycamModelV2*>(&entry->info) : nullptr;
}

const char* DllPrefix(void) {
    return "Zenvoycam";
}

const ZenvoycamModelV2* const* Zenvoycam_all_Model(void) {
    return reinterpret_cast<const ZenvoycamModelV2* const*>(ModelTable::Instance().Infos());
}

const char* Zenvoycam_get_PixelFormatName(int32_t code) {
    // The range check has to precede the narrowing cast: 256 would otherwise become 0 and -1 would
    // become 255, giving the name of another code.
    return code >= 0 && code < kPixelKindCount ? PixelKindName(static_cast<uint8_t>(code)) : "bad";
}
