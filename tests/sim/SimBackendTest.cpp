// SimBackendTest.cpp - tests of the simulator's device tree: disabled, unplugged and unknown devices.
#include "sim/SimBackend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/usb/UsbError.h"

namespace sim {
namespace {

// Checks what the simulator's device tree answers when a device is disabled, unplugged or unknown.
// The fixture plugs one device, and the tests look for it in two lists that can disagree:
// enumerate drops a disabled device, while enumerateNodes still holds it. The bus path is the key
// throughout, from the lists to open, setEnabled and parent.
bool Listed(const std::vector<usb::UsbDeviceInfo>& list, const std::string& busPath) {
    return std::any_of(list.begin(), list.end(), [&](const auto& d) { return d.busPath == busPath; });
}

class SimBackendTree : public ::testing::Test {
  protected:
    void SetUp() override {
        backend_ = SimBackend::install();
        device_ = backend_->plug(0x14C8);
        ASSERT_TRUE(device_);
    }
    void TearDown() override { backend_->removeAll(); }

    bool enumerated() {
        std::vector<usb::UsbDeviceInfo> list;
        EXPECT_EQ(backend_->enumerate(list), usb::kOk);
        return Listed(list, device_->busPath());
    }
    bool isNode() {
        std::vector<usb::UsbDeviceInfo> list;
        EXPECT_EQ(backend_->enumerateNodes(list), usb::kOk);
        return Listed(list, device_->busPath());
    }

    std::shared_ptr<SimBackend> backend_;
    std::shared_ptr<SimDevice> device_;
};

TEST_F(SimBackendTree, DisabledDeviceStaysANodeButLeavesTheListAndDoesNotOpen) {
    std::unique_ptr<usb::UsbDevice> held;
    ASSERT_EQ(backend_->open(device_->busPath(), false, held), usb::kOk);

    // Disabling succeeds although held is still open: an open handle does not block it.
    ASSERT_EQ(backend_->setEnabled(device_->busPath(), false), usb::kOk);
    EXPECT_FALSE(enumerated());
    EXPECT_TRUE(isNode());
    EXPECT_TRUE(device_->gone(1));
    std::unique_ptr<usb::UsbDevice> again;
    EXPECT_NE(backend_->open(device_->busPath(), false, again), usb::kOk);
    // Setting the state a device already has is no error, here and for enabling below.
    EXPECT_EQ(backend_->setEnabled(device_->busPath(), false), usb::kOk);

    held.reset();
    ASSERT_EQ(backend_->setEnabled(device_->busPath(), true), usb::kOk);
    EXPECT_TRUE(enumerated());
    EXPECT_EQ(backend_->open(device_->busPath(), false, again), usb::kOk);
    EXPECT_EQ(backend_->setEnabled(device_->busPath(), true), usb::kOk);
}

TEST_F(SimBackendTree, UnpluggedOrUnknownDevicesAreNoNodes) {
    EXPECT_EQ(backend_->setEnabled("sim-999", false), usb::kErrNotFound);
    device_->unplug();
    EXPECT_FALSE(isNode());
    // Enabling cannot bring back an unplugged device: its path now answers like the unknown one
    // above, not like a disabled one.
    EXPECT_EQ(backend_->setEnabled(device_->busPath(), true), usb::kErrNotFound);
    EXPECT_FALSE(enumerated());
}

TEST_F(SimBackendTree, DevicesHangOnOneRootHub) {
    usb::UsbNodeProperties hub;
    ASSERT_EQ(backend_->parent(device_->busPath(), hub), usb::kOk);
    EXPECT_EQ(hub.hardwareId, "USB\\ROOT_HUB30");
    EXPECT_FALSE(hub.name.empty());
    usb::UsbNodeProperties above;
    // The hub is the top of the tree, so asking for its parent ends in the same error as an
    // unknown path.
    EXPECT_EQ(backend_->parent(hub.busPath, above), usb::kErrNotFound);
    EXPECT_EQ(backend_->parent("sim-999", above), usb::kErrNotFound);
}

}  // namespace
}  // namespace sim
