// LibusbBackendTest.cpp - tests of the libusb backend on machines with or without USB devices.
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

// Linux gives an ordinary user no way to disable a device; the tree still answers where devices hang.
TEST(LibusbBackend, CannotDisableAndWalksUpToTheRootHub) {
    LibusbBackend backend;
    EXPECT_EQ(backend.setEnabled("99-9.9.9", false), kErrInvalidFunction);
    UsbNodeProperties node;
    EXPECT_EQ(backend.parent("99-9.9.9", node), kErrNotFound);
    std::vector<UsbDeviceInfo> devices;
    if (backend.enumerateNodes(devices) != kOk) return;
    for (const auto& d : devices) {
        std::string below = d.busPath;
        int steps = 0;
        while (backend.parent(below, node) == kOk) {
            EXPECT_EQ(node.hardwareId.rfind("USB\\VID_", 0), 0u) << node.hardwareId;
            EXPECT_FALSE(node.name.empty());
            ASSERT_LT(++steps, 8) << d.busPath;
            below = node.busPath;
        }
    }
}

}  // namespace
}  // namespace usb
