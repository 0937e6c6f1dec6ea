// DeviceNodes.cpp - finds the device nodes of an id and replugs, enables and reports them.
#include "driver/api/camera/DeviceNodes.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "driver/api/camera/DeviceList.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/device/usb/UsbPath.h"
#include "driver/include/zenvoycam.h"
#include "platform/registry/Utf16Text.h"
#include "platform/usb/UsbBackendRegistry.h"
#include "platform/usb/UsbError.h"
#include "sim/SimSwitch.h"

namespace {

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Device paths name their device; other ids are the kernel-driver form, which needs a settling pause.
bool IsDevicePath(const std::u16string& id) {
    return id.find(u"\\\\?\\usb#vid") != std::u16string::npos ||
           id.find(u"\\\\?\\USB#VID") != std::u16string::npos;
}

bool ParseKernelId(const std::u16string& id, uint16_t& pid) {
    unsigned instance = 0;
    unsigned short product = 0;
    char tail = 0;
    if (std::sscanf(registry::Utf16ToUtf8(id).c_str(), "%u-%4hx%c", &instance, &product, &tail) != 2)
        return false;
    pid = product;
    return pid != 0;
}

}  // namespace

int32_t NodeResultToHResult(uint32_t result) {
    switch (result) {
        case usb::kOk:
            return S_OK;
        case usb::kErrInvalidFunction:
            return E_NOTIMPL;
        case usb::kErrNoMemory:
            return E_OUTOFMEMORY;
        case usb::kErrNotFound:
        case usb::kErrInvalidParameter:
            return E_INVALIDARG;
        case usb::kErrAccessDenied:
            return E_ACCESSDENIED;
        case usb::kErrBusy:
            return HR_DEVICE_BUSY;
        default:
            return E_FAIL;
    }
}

int32_t GetDevInst(const std::u16string& id, std::vector<DeviceNode>& nodes) {
    nodes.clear();
    UsbPathParts path;
    uint16_t kernelPid = 0;
    const bool devicePath = ParseUsbDevicePath(id, path);
    if (!devicePath && !ParseKernelId(id, kernelPid)) return E_INVALIDARG;
    sim::SimulatorIfSwitchedOn();
    for (const auto& backend : usb::UsbBackendRegistry::instance().all()) {
        if (devicePath && backend->name() != path.backend) continue;
        std::vector<usb::UsbDeviceInfo> present;
        const uint32_t rc = backend->enumerateNodes(present);
        if (rc != usb::kOk) return NodeResultToHResult(rc);
        for (const auto& device : present) {
            // A device path names one device: two cameras of one model are told apart by their place.
            const bool match = devicePath ? device.vendorId == path.vid && device.productId == path.pid &&
                                                device.busPath == path.busPath
                                          : device.productId == kernelPid &&
                                                AcceptedVendor(device.vendorId, device.productId);
            if (match) nodes.push_back({backend, device.busPath});
        }
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: num = %u", "GetDevInst", static_cast<uint32_t>(nodes.size()));
    return nodes.empty() ? E_INVALIDARG : S_OK;
}

int32_t UsbReplug(const DeviceNode& node, const std::u16string& id) {
    const bool devicePath = IsDevicePath(id);
    if (!devicePath) Pause(200);
    uint32_t rc = node.backend->setEnabled(node.busPath, false);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: disable, errno = %u", "UsbReplug", rc);
    if (rc != usb::kOk) return NodeResultToHResult(rc);
    Pause(1200);
    rc = node.backend->setEnabled(node.busPath, true);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: enable, errno = %u", "UsbReplug", rc);
    if (rc != usb::kOk) return NodeResultToHResult(rc);
    Pause(devicePath ? 1800 : 2000);
    const std::u16string text = id + u";updatefw";
    ICam* camera = OpenByText(text.c_str());
    if (camera == nullptr) return E_POINTER;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: device reset", "UsbReplug");
    const int32_t hr = camera->put_Option(ZENVOYCAM_OPTION_DEVICE_RESET, 1);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: device reset, hr = 0x%08x", "UsbReplug", static_cast<uint32_t>(hr));
    camera->Close();
    return hr;
}

int32_t UsbReplugAll(const std::u16string& id) {
    std::vector<DeviceNode> nodes;
    const int32_t found = GetDevInst(id, nodes);
    if (Failed(found)) return found;
    int32_t replugged = 0;
    for (const auto& node : nodes) {
        const int32_t hr = UsbReplug(node, id);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: hr = 0x%08x", "UsbReplug", static_cast<uint32_t>(hr));
        if (!Failed(hr)) ++replugged;
    }
    return replugged;
}

int32_t UsbEnable(const std::u16string& id, uint32_t enable) {
    if (id.empty()) return E_INVALIDARG;
    std::vector<DeviceNode> nodes;
    const int32_t found = GetDevInst(id, nodes);
    if (Failed(found)) return found;
    int32_t handled = 0;
    for (const auto& node : nodes) {
        uint32_t rc = 0;
        if (enable != 0) {
            rc = node.backend->setEnabled(node.busPath, true);
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: enable, errno = %u", "UsbEnable", rc);
        } else {
            if (!IsDevicePath(id)) Pause(200);
            rc = node.backend->setEnabled(node.busPath, false);
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: disable, errno = %u", "UsbEnable", rc);
        }
        const int32_t hr = NodeResultToHResult(rc);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: hr = 0x%08x", "UsbEnable", static_cast<uint32_t>(hr));
        if (hr == S_OK) ++handled;
    }
    return handled;
}

std::vector<std::string> DumpDeviceChain(const std::u16string& id) {
    std::vector<std::string> lines;
    std::vector<DeviceNode> nodes;
    if (id.empty() || Failed(GetDevInst(id, nodes))) return lines;
    const DeviceNode& first = nodes.front();
    std::string below = first.busPath;
    usb::UsbNodeProperties up;
    while (first.backend->parent(below, up) == usb::kOk && !up.hardwareId.empty() && !up.name.empty()) {
        std::string line = up.name + "[";
        if (!up.manufacturer.empty() || !up.driverProvider.empty() || !up.driverVersion.empty()) {
            line += up.driverProvider + ";" + up.driverVersion;
            if (up.driverYear != 0) {
                char date[16];
                std::snprintf(date, sizeof date, "%04hu%02hu%02hu", up.driverYear, up.driverMonth,
                              up.driverDay);
                line += std::string(";") + date;
            }
            std::string maker = up.manufacturer;
            if (maker.size() >= 2 && maker.front() == '(' && maker.back() == ')')
                maker = maker.substr(1, maker.size() - 2);
            line += ";" + maker;
        }
        line += ";" + up.hardwareId + "]";
        lines.push_back(line);
        if (up.hardwareId.rfind("ACPI", 0) == 0) break;
        below = up.busPath;
    }
    return lines;
}
