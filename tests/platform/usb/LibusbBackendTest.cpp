#include "platform/usb/LibusbBackend.h"

#include <gtest/gtest.h>

#include "platform/usb/UsbBackendRegistry.h"
#include "platform/usb/UsbError.h"

namespace usb {
namespace {

// Runs on machines with or without USB devices and without access rights to them.
TEST(LibusbBackend, InitialisesAndEnumeratesWithoutDevices) {
    LibusbBackend backend;
    std::vector<UsbDeviceInfo> devices;
    uint32_t rc = backend.enumerate(devices);
    EXPECT_TRUE(rc == kOk || devices.empty());
    for (const auto& d : devices) {
        EXPECT_EQ(d.backend, "libusb");
        EXPECT_FALSE(d.busPath.empty());
    }
    std::unique_ptr<UsbDevice> device;
    EXPECT_EQ(backend.open("99-9.9.9", false, device), kErrNotFound);
    EXPECT_EQ(device, nullptr);
}

TEST(LibusbBackend, IsTheRegistrysHostBackend) {
    EXPECT_NE(UsbBackendRegistry::instance().find("libusb"), nullptr);
    EXPECT_EQ(UsbBackendRegistry::instance().find("nothing"), nullptr);
}

}  // namespace
}  // namespace usb
