// LibusbBackend.cpp - enumerates and opens real USB devices through libusb.
#include "platform/usb/LibusbBackend.h"

#include <libusb.h>

#include <cstdio>

#include "platform/usb/LibusbDevice.h"
#include "platform/usb/UsbError.h"

namespace usb {
namespace {

// Reaches real devices by asking libusb for a fresh device list on each call and comparing the bus
// path computed for each entry with the one asked for, so no device pointer is kept between calls.
// open() turns a match into a LibusbDevice that shares the session, while parent() reads the
// descriptor of the node above. A path is the bus number and the chain of ports: bus 1, ports 2
// and 4 give "1-2.4".
std::string busPathOf(libusb_device* dev) {
    uint8_t ports[8];
    int n = libusb_get_port_numbers(dev, ports, sizeof ports);
    std::string path = std::to_string(libusb_get_bus_number(dev)) + "-";
    // A root hub has no port numbers, and a failed query gives a negative count. Both fall back to
    // the address, so address 1 on bus 3 reads "3-a1"; the letter keeps it apart from port paths.
    if (n <= 0) return path + "a" + std::to_string(libusb_get_device_address(dev));
    for (int i = 0; i < n; ++i) {
        if (i) path += '.';
        path += std::to_string(ports[i]);
    }
    return path;
}

UsbSpeed speedOf(libusb_device* dev) {
    switch (libusb_get_device_speed(dev)) {
        case LIBUSB_SPEED_LOW:
            return UsbSpeed::Low;
        case LIBUSB_SPEED_FULL:
            return UsbSpeed::Full;
        case LIBUSB_SPEED_HIGH:
            return UsbSpeed::High;
        case LIBUSB_SPEED_SUPER:
            return UsbSpeed::Super;
        case LIBUSB_SPEED_SUPER_PLUS:
            return UsbSpeed::SuperPlus;
        default:
            return UsbSpeed::Unknown;
    }
}

// Owns the device list of one enumeration.
class DeviceList {
  public:
    explicit DeviceList(libusb_context* ctx) : count_(libusb_get_device_list(ctx, &list_)) {}
    ~DeviceList() {
        // The 1 also drops the list's reference on each device, so a pointer taken from the list
        // must not be used after this object is gone. A negative count means no list was made.
        if (count_ >= 0) libusb_free_device_list(list_, 1);
    }
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    ssize_t count() const { return count_; }
    libusb_device* operator[](ssize_t i) const { return list_[i]; }

  private:
    // Must stay declared before count_: members initialise in this order, and count_'s initialiser
    // fills list_. The other way round, the nullptr would overwrite the list just fetched.
    libusb_device** list_ = nullptr;
    ssize_t count_;
};

// What the descriptor tells of a node without opening it: hubs and the rest.
UsbNodeProperties propertiesOf(libusb_device* dev) {
    UsbNodeProperties node;
    node.busPath = busPathOf(dev);
    libusb_device_descriptor desc{};
    // A node whose descriptor cannot be read still carries its bus path.
    if (libusb_get_device_descriptor(dev, &desc) != LIBUSB_SUCCESS) return node;
    char id[48];
    std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X&REV_%04X", desc.idVendor, desc.idProduct,
                  desc.bcdDevice);
    node.hardwareId = id;
    const bool hub = desc.bDeviceClass == LIBUSB_CLASS_HUB;
    // The missing parent decides before the device class does.
    if (libusb_get_parent(dev) == nullptr)
        node.name = "USB root hub";
    else
        node.name = hub ? "USB hub" : "USB device";
    return node;
}

}  // namespace

LibusbBackend::LibusbBackend() : context_(std::make_shared<LibusbContext>()) {}

uint32_t LibusbBackend::enumerate(std::vector<UsbDeviceInfo>& out) {
    out.clear();
    if (!context_->valid()) return kErrNotFound;
    DeviceList list(context_->get());
    // A negative count is itself the libusb error code.
    if (list.count() < 0) return LibusbContext::mapError(static_cast<int>(list.count()));
    for (ssize_t i = 0; i < list.count(); ++i) {
        libusb_device_descriptor desc{};
        // One unreadable device is left out without failing the whole enumeration.
        if (libusb_get_device_descriptor(list[i], &desc) != LIBUSB_SUCCESS) continue;
        out.push_back(
            {desc.idVendor, desc.idProduct, desc.bcdDevice, speedOf(list[i]), name(), busPathOf(list[i])});
    }
    return kOk;
}

uint32_t LibusbBackend::open(const std::string& busPath, bool shared, std::unique_ptr<UsbDevice>& out) {
    out.reset();
    if (!context_->valid()) return kErrNotFound;
    DeviceList list(context_->get());
    if (list.count() < 0) return LibusbContext::mapError(static_cast<int>(list.count()));
    for (ssize_t i = 0; i < list.count(); ++i) {
        if (busPathOf(list[i]) != busPath) continue;
        libusb_device_handle* handle = nullptr;
        int rc = libusb_open(list[i], &handle);
        if (rc != LIBUSB_SUCCESS) return LibusbContext::mapError(rc);
        // Has to precede the claim, which then detaches a bound kernel driver; releasing the
        // interface attaches it again. The result is ignored, so a platform without this support
        // goes straight on to the claim.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        // The kernel lets one process claim the interface; that is the exclusive part of both modes.
        rc = libusb_claim_interface(handle, 0);
        if (rc != LIBUSB_SUCCESS) {
            // No LibusbDevice owns the handle yet, so it is closed here.
            libusb_close(handle);
            return LibusbContext::mapError(rc);
        }
        // From here the device closes the handle, and its share of the context keeps the session
        // open even if this backend goes first.
        out = std::make_unique<LibusbDevice>(context_, handle);
        return kOk;
    }
    return kErrNotFound;
}

}  // namespace usb

namespace usb {

uint32_t LibusbBackend::enumerateNodes(std::vector<UsbDeviceInfo>& out) {
    return enumerate(out);
}

uint32_t LibusbBackend::setEnabled(const std::string&, bool) {
    return kErrInvalidFunction;
}

uint32_t LibusbBackend::parent(const std::string& busPath, UsbNodeProperties& out) {
    if (!context_->valid()) return kErrNotFound;
    DeviceList list(context_->get());
    if (list.count() < 0) return LibusbContext::mapError(static_cast<int>(list.count()));
    for (ssize_t i = 0; i < list.count(); ++i) {
        if (busPathOf(list[i]) != busPath) continue;
        libusb_device* up = libusb_get_parent(list[i]);
        if (up == nullptr) return kErrNotFound;
        // Copies what is needed while the list still holds its devices; `up` is not valid beyond
        // that.
        out = propertiesOf(up);
        return kOk;
    }
    return kErrNotFound;
}

}  // namespace usb
