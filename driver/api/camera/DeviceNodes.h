// DeviceNodes.h - the device tree behind the by-id functions that act on a device without opening it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/usb/UsbBackend.h"

// The device tree behind the by-id functions that act on a device without opening it: replug, enable
// and the report of the chain of hubs a device hangs on. Ids are reduced ids (no marker, no arguments).

struct DeviceNode {
    std::shared_ptr<usb::UsbBackend> backend;
    std::string busPath;
};

// A device-tree result as an HRESULT: not supported E_NOTIMPL, unknown node E_INVALIDARG, and so on.
int32_t NodeResultToHResult(uint32_t result);
// The nodes of a device id: for a device path the one device it names; for "<instance>-<product id>"
// every device of that product. E_INVALIDARG for an id of neither form and when no node is found.
int32_t GetDevInst(const std::u16string& id, std::vector<DeviceNode>& nodes);
// Disables and enables the node, reopens the device and resets it; the reset's result, E_POINTER when
// the device does not open again.
int32_t UsbReplug(const DeviceNode& node, const std::u16string& id);
// Replugs every node of the id in turn: the number replugged, or the failure of finding them.
int32_t UsbReplugAll(const std::u16string& id);
// Enables (non-zero) or disables (0) every node of the id: the number handled with success, or the
// failure of finding them.
int32_t UsbEnable(const std::u16string& id, uint32_t enable);
// One line per node above the device, from its parent upward: "name[provider;version;date;maker;hardware
// id]", the driver part only when known. Empty when the id has no node.
std::vector<std::string> DumpDeviceChain(const std::u16string& id);
