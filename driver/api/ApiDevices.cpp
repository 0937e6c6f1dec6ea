// Exports on devices that are listed but not opened: the first-version and stored-name enumerations, the
// stored user name, the serial number and whether this process holds a device open.
#include <algorithm>
#include <string>

#include "driver/api/ArgText.h"
#include "driver/api/camera/DeviceByPath.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/core/CamId.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/device/usb/UsbHandleRegistry.h"
#include "driver/include/zenvoycam.h"

static_assert(sizeof(ZenvoycamDevice) == sizeof(DeviceEntry));
static_assert(sizeof(ZenvoycamModel) == sizeof(ModelCompactView));

namespace {

// The id without marker and arguments, or the refusal for ids this library cannot reach by path.
int32_t ReducedId(const char16_t* id, std::u16string& reduced) {
    if (id == nullptr || id[0] == 0) return E_INVALIDARG;
    reduced = StripCamId(id);
    if (reduced.empty()) return E_INVALIDARG;
    return IsNetworkCamId(reduced.c_str()) ? E_NOTIMPL : S_OK;
}

// A camera found by its serial number or stored name takes the name through its own open object.
int32_t PutNameThroughCamera(ICam* camera, const char* name) {
    int32_t opened = 0;
    camera->get_Option(ZENVOYCAM_OPTION_OPEN_RESULT, &opened);
    const int32_t hr = opened >= 0 ? camera->WritePtr("name", name, 0) : opened;
    camera->Close();
    return hr;
}

int32_t PutName(const char16_t* id, const char* name) {
    if (id == nullptr || id[0] == 0) return E_INVALIDARG;
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Name", "%s, %s", ArgText(id).c_str(), name != nullptr ? name : "");
    std::u16string reduced;
    const int32_t checked = ReducedId(id, reduced);
    if (checked != S_OK) return checked;
    const std::u16string found = FindByStoredText(reduced);
    ICam* camera = found.empty() ? nullptr : OpenUsb(found, u"");
    return camera != nullptr ? PutNameThroughCamera(camera, name) : PutNameByPath(reduced, name);
}

int32_t GetName(const char16_t* id, char name[64]) {
    std::u16string reduced;
    const int32_t checked = ReducedId(id, reduced);
    if (checked != S_OK) return checked;
    return name != nullptr ? QueryNameByPath(reduced, name) : E_POINTER;
}

}  // namespace

uint32_t Zenvoycam_Enum(ZenvoycamDevice* list) {
    DeviceEntry entries[kMaxDevices];
    const uint32_t count = EnumSorted(entries);
    if (list == nullptr) return count;
    const uint32_t written = std::min(count, kMaxDevices);
    for (uint32_t i = 0; i < written; ++i) {
        std::copy(std::begin(entries[i].name), std::end(entries[i].name), list[i].displayname);
        std::copy(std::begin(entries[i].id), std::end(entries[i].id), list[i].id);
        list[i].model = reinterpret_cast<const ZenvoycamModel*>(&entries[i].model->compact);
    }
    return count;
}

uint32_t Zenvoycam_EnumWithName(ZenvoycamDeviceV2* list) {
    return EnumCamerasWithStoredNames(reinterpret_cast<DeviceEntry*>(list));
}

int32_t Zenvoycam_put_Name(const char16_t* id, const char* name) {
    return PutName(id, name);
}

int32_t DllputName(const char16_t* id, const char* name) {
    return PutName(id, name);
}

int32_t Zenvoycam_get_Name(const char16_t* id, char name[64]) {
    return GetName(id, name);
}

int32_t DllgetName(const char16_t* id, char name[64]) {
    return GetName(id, name);
}

int32_t Zenvoycam_query_SerialNumber(const char16_t* id, char sn[32]) {
    std::u16string reduced;
    const int32_t checked = ReducedId(id, reduced);
    if (checked != S_OK) return checked;
    return sn != nullptr ? QuerySerialNumberByPath(reduced, sn) : E_POINTER;
}

int32_t DllIsBusy(const char16_t* id) {
    const std::u16string reduced = id != nullptr ? StripCamId(id) : std::u16string();
    if (reduced.empty()) return E_INVALIDARG;
    return UsbHandleRegistry::Instance().References(reduced) != 0 ? HR_DEVICE_BUSY : S_OK;
}
