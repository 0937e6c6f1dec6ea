// DeviceList.cpp - scans the present devices of accepted vendors into listed entries, and their order.
#include "driver/api/camera/DeviceList.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "driver/api/camera/AnsiText.h"
#include "driver/api/camera/DeviceByPath.h"
#include "driver/api/camera/ImplModels.h"
#include "driver/core/CamId.h"
#include "driver/core/CfgStore.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/device/usb/UsbDeviceList.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/registry/Utf16Text.h"

namespace {

std::string Narrow(std::u16string_view text) {
    return registry::Utf16ToUtf8(text);
}

void CopyText(char16_t (&field)[DeviceEntry::kTextUnits], std::u16string_view text) {
    const size_t n = std::min(text.size(), DeviceEntry::kTextUnits - 1);
    std::copy_n(text.data(), n, field);
    field[n] = 0;
}

const ModelEntry* ModelOf(uint16_t vid, uint16_t pid) {
    return AcceptedVendor(vid, pid) ? ModelTable::Instance().Find(vid, pid) : nullptr;
}

// The text from the second '#' on; empty when the id has fewer than two.
std::u16string_view InstanceKey(const char16_t* id) {
    const std::u16string_view text(id);
    const size_t first = text.find(u'#');
    if (first == std::u16string_view::npos) {
        return {};
    }
    const size_t second = text.find(u'#', first + 1);
    return second == std::u16string_view::npos ? std::u16string_view{} : text.substr(second);
}

std::vector<DeviceEntry> SortedList() {
    std::vector<DeviceEntry> list = ScanDevices();
    std::sort(list.begin(), list.end(), DeviceEntryLess);
    return list;
}

// The sorted list without accessories; its first count line is logged before they are dropped.
std::vector<DeviceEntry> CameraList() {
    std::vector<DeviceEntry> list = SortedList();
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: %u", "EnumBottomHalf", static_cast<uint32_t>(list.size()));
    std::erase_if(list, [](const DeviceEntry& e) { return e.model->isAccessory(); });
    return list;
}

ICam* OpenFirst(char16_t marker) {
    const std::vector<DeviceEntry> list = SortedList();
    if (list.empty()) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: no device", "OpenHelper");
        return nullptr;
    }
    std::u16string text;
    if (marker != 0) text.push_back(marker);
    text += list.front().id;
    return OpenByText(text.c_str());
}

ICam* OpenImpl(const std::u16string& text) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s", "OpenImpl", Narrow(text).c_str());
    if (text.empty()) {
        return nullptr;
    }
    std::u16string id, args;
    ParseOpenArgs(text.c_str(), id, args);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: camId = %s, param = %s", "OpenImpl", Narrow(id).c_str(), Narrow(args).c_str());
    ICam* handle = nullptr;
    if (!id.empty()) {
        const std::u16string found = FindByStoredText(id);
        if (!found.empty()) handle = OpenUsb(found, args);
        if (handle == nullptr) handle = OpenUsb(id, args);
    }
    if (LogOn(LOGMASK_ERROR)) {
        if (handle != nullptr) {
            LogPrintf("%s: h = %p", "OpenImpl", static_cast<void*>(handle));
        } else {
            LogPrintf("%s: h = nullptr", "OpenImpl");
        }
    }
    return handle;
}

}  // namespace

bool AcceptedVendor(uint16_t vid, uint16_t pid) {
    if (vid == 0 || pid == 0) {
        return false;
    }
    return vid == kVendorFamily || (vid == kVendorBootloader && pid == kProductBootloader);
}

std::vector<DeviceEntry> ScanDevices() {
    std::vector<DeviceEntry> list;
    for (const UsbDeviceEntry& device : ListUsbDevices()) {
        const ModelEntry* found = ModelOf(device.info.vendorId, device.info.productId);
        // An id that does not fit the record could not be opened again from it.
        if (found == nullptr || device.path.size() >= DeviceEntry::kTextUnits) {
            continue;
        }
        const bool listed =
            std::any_of(list.begin(), list.end(), [&](const DeviceEntry& e) { return device.path == e.id; });
        if (listed) {
            continue;
        }
        DeviceEntry entry{};
        CopyText(entry.name, found->info.name);
        CopyText(entry.id, device.path);
        entry.model = &found->info;
        list.push_back(entry);
    }
    return list;
}

bool DeviceEntryLess(const DeviceEntry& a, const DeviceEntry& b) {
    const std::u16string_view ka = InstanceKey(a.id), kb = InstanceKey(b.id);
    if (!ka.empty() && !kb.empty()) {
        return ka < kb;
    }
    if (!ka.empty() || !kb.empty()) {
        return !ka.empty();
    }
    return std::u16string_view(a.id) < std::u16string_view(b.id);
}

uint32_t EnumBottomHalf(DeviceEntry* out, std::vector<DeviceEntry> list) {
    const uint32_t count = static_cast<uint32_t>(list.size());
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: %u", "EnumBottomHalf", count);
    if (list.empty()) {
        if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: empty", "EnumBottomHalf");
        return 0;
    }
    std::vector<uint32_t> total(list.size(), 1), occurrence(list.size(), 0);
    for (size_t i = 1; i < list.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (std::u16string_view(list[i].name) == std::u16string_view(list[j].name)) {
                ++total[j];
                ++total[i];
                ++occurrence[i];
            }
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (total[i] <= 1) {
            continue;
        }
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " #%u", occurrence[i] + 1);
        const std::u16string suffixText(suffix, suffix + std::char_traits<char>::length(suffix));
        // The suffix stays readable: the name gives way when both do not fit.
        std::u16string name(list[i].name);
        name.resize(std::min(name.size(), DeviceEntry::kTextUnits - 1 - suffixText.size()));
        CopyText(list[i].name, name + suffixText);
    }
    if (out != nullptr) {
        std::copy_n(list.begin(), std::min<size_t>(list.size(), kMaxDevices), out);
    }
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: %u", "EnumBottomHalf", count);
    return count;
}

uint32_t EnumSorted(DeviceEntry* out) {
    return EnumBottomHalf(out, SortedList());
}

uint32_t EnumCameras(DeviceEntry* out) {
    return EnumBottomHalf(out, CameraList());
}

uint32_t EnumCamerasWithStoredNames(DeviceEntry* out) {
    std::vector<DeviceEntry> list = CameraList();
    char stored[256] = {};
    for (DeviceEntry& entry : list) {
        if (entry.model->flag & ModelFlag::kNonCamera) continue;
        std::u16string name;
        if (QueryNameByPath(StripCamId(entry.id), stored) == S_OK &&
            AnsiToUtf16(stored, DeviceEntry::kTextUnits, name))
            CopyText(entry.name, name);
    }
    return EnumBottomHalf(out, std::move(list));
}

std::u16string FindByStoredText(const std::u16string& camId) {
    const bool bySerial = camId.starts_with(u"sn:");
    if (!bySerial && !camId.starts_with(u"name:")) return {};
    const std::u16string wanted = camId.substr(bySerial ? 3 : 5);
    for (const DeviceEntry& entry : ScanDevices()) {
        char text[64] = {};
        const int32_t hr =
            bySerial ? QuerySerialNumberByPath(entry.id, text) : QueryNameByPath(entry.id, text);
        std::u16string converted;
        if (hr == S_OK && AnsiToUtf16(text, DeviceEntry::kTextUnits, converted) && converted == wanted)
            return entry.id;
    }
    return {};
}

ICam* OpenByText(const char16_t* text) {
    if (text == nullptr || text[0] == 0) {
        return OpenFirst(0);
    }
    if ((text[0] == u'@' || text[0] == u'$') && text[1] == 0) {
        return OpenFirst(text[0]);
    }
    return OpenImpl(text);
}

ICam* OpenByIndex(uint32_t index) {
    const std::vector<DeviceEntry> list = SortedList();
    if (index < list.size()) {
        return OpenImpl(list[index].id);
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: out of range, %u", "Api_OpenByIndex", index);
    return nullptr;
}

ICam* OpenUsb(const std::u16string& id, const std::u16string& args) {
    UsbPathParts parts;
    if (!ParseUsbDevicePath(id, parts)) {
        return nullptr;
    }
    RegisterCameraClasses();
    const ModelEntry* found = ModelOf(parts.vid, parts.pid);
    if (found == nullptr) {
        return nullptr;
    }
    const ModelInfo* model = &found->info;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s, %s", "OpenUsb", Narrow(model->name).c_str(), model->code);
    const ModelFactory factory = found->factory;
    if (factory == nullptr) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: no device class for %s", "OpenUsb", model->code);
        return nullptr;
    }
    auto store = std::make_unique<CfgStore>(model, args.c_str());
    ICam* handle = factory(id.c_str(), store.get(), model);
    if (handle != nullptr) {
        store.release();  // the camera object owns its settings store from now on
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: h = %p", "OpenUsb", static_cast<void*>(handle));
    return handle;
}
