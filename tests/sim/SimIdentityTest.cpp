// SimIdentityTest.cpp - tests that every product of the model table gets a simulated identity.
#include "sim/SimIdentity.h"

#include <gtest/gtest.h>

#include "driver/core/ModelTable.h"
#include "sim/SimBackend.h"
#include "sim/SimSwitch.h"

namespace sim {
namespace {

// Checks that the simulator's identities follow the model table. Known products are compared field
// by field with a fixed list, a row registered at run time must yield an identity derived from its
// flags and resolutions, and a text list of product ids must plug just the devices that have an
// identity.
TEST(SimIdentity, EveryProductOfTheModelTableHasAnIdentity) {
    struct Case {
        uint16_t pid;
        uint16_t chip;
        uint8_t bulkIn;
        usb::UsbSpeed speed;
        uint16_t width, height;
    };
    using usb::UsbSpeed;
    const Case cases[] = {
        {0x14C8, 0x410C, 0x81, UsbSpeed::Super, 3840, 2160},
        {0xB4C8, 0x410C, 0x81, UsbSpeed::Super, 3840, 2160},
        {0x14C9, 0x410C, 0x81, UsbSpeed::High, 3840, 2160},
        {0xB4C9, 0x410C, 0x81, UsbSpeed::High, 3840, 2160},
        {0x1625, 0x620C, 0x81, UsbSpeed::Super, 6224, 4168},
        {0xB625, 0x620C, 0x81, UsbSpeed::Super, 6224, 4168},
        {0x1626, 0x620C, 0x81, UsbSpeed::High, 6224, 4168},
        {0xB626, 0x620C, 0x81, UsbSpeed::High, 6224, 4168},
        {0x14D4, 0x326A, 0x82, UsbSpeed::Full, 0, 0},
        {0x158E, 0x331B, 0x82, UsbSpeed::Full, 0, 0},
        {0x14AD, 0, 0x81, UsbSpeed::Full, 0, 0},
        {0xBF10, 0, 0x81, UsbSpeed::Full, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        auto id = SimIdentityFor(kVendorId, c.pid);
        ASSERT_TRUE(id);
        EXPECT_EQ(id->chipId, c.chip);
        EXPECT_EQ(id->bulkIn, c.bulkIn);
        EXPECT_EQ(id->speed, c.speed);
        EXPECT_EQ(id->width, c.width);
        EXPECT_EQ(id->height, c.height);
        // 256 divides the two kinds of device: products report at least that release number, the
        // boot device below stays under it.
        EXPECT_GE(id->bcdDevice, 256);
    }
    auto boot = SimIdentityFor(kBootVendorId, kBootProductId);
    ASSERT_TRUE(boot);
    EXPECT_LT(boot->bcdDevice, 256);
    EXPECT_FALSE(SimIdentityFor(kVendorId, 0x1234));
    // Vendor and product must both match; a known product id under another vendor has no identity.
    EXPECT_FALSE(SimIdentityFor(0x1234, 0x14C8));
}

TEST(SimIdentity, RowsRegisteredByTestsAreEmulatedToo) {
    // Static because the row holds a pointer to this array, and the registered row can outlive the
    // test's own scope.
    static const ResolutionRow res[] = {{640, 480, 30, 1, 1}};
    ModelInfo row{};
    row.name = u"SimIdentityMono";
    row.code = "TESTMONO";
    row.flag = ModelFlag::kUsb3 | ModelFlag::kMono | ModelFlag::kRaw12;
    row.pid[0] = 0x7F01;
    row.previewCount = 1;
    row.resTable = res;
    ASSERT_TRUE(ModelTable::Instance().Register(row, nullptr));
    auto id = SimIdentityFor(kVendorId, 0x7F01);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->width, 640);
    EXPECT_EQ(id->height, 480);
    EXPECT_EQ(id->speed, usb::UsbSpeed::Super);
    EXPECT_STREQ(id->hardware, "TESTMONO");
}

TEST(SimIdentity, DeviceListPlugsKnownIdsAndSkipsTheRest) {
    SimBackend backend;
    // Ids are hexadecimal in either case. Of the six entries, the unreadable, the empty and the
    // unknown one are skipped without stopping the rest, which leaves three devices in list order.
    PlugDevices(backend, "14C8,zz,1625,,1234,14d4");
    std::vector<usb::UsbDeviceInfo> devices;
    ASSERT_EQ(backend.enumerate(devices), 0u);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].productId, 0x14C8);
    EXPECT_EQ(devices[1].productId, 0x1625);
    EXPECT_EQ(devices[2].productId, 0x14D4);
    backend.removeAll();
}

}  // namespace
}  // namespace sim
