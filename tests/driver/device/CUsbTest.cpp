// CUsbTest.cpp - tests of the USB device base: block sizes, open and close sequences, boot loader.
#include <gtest/gtest.h>

#include "UsbTestDevice.h"
#include "driver/core/CfgStore.h"

namespace {

// Looks through the whole journal for the request code alone; direction, value and index are not
// compared. Requests sent while opening count too unless the journal is cleared first.
bool Sent(const sim::SimDevice& device, uint8_t request) {
    for (const auto& r : device.requests()) {
        if (r.request == request) return true;
    }
    return false;
}

// 10 percent of 0x40000 is 26214.4, which is rounded up to the next multiple of 512: 52 x 512 =
// 26624. Percentages above 100 are allowed as well; 1000 makes the block ten times as large.
TEST(CUsb, BlockPercentageScalesTheModelBlock) {
    EXPECT_EQ(CUsb::ScaledBlockSize(0x80000, true, 50), 262144u);
    EXPECT_EQ(CUsb::ScaledBlockSize(0x40000, false, 10), 26624u);
    EXPECT_EQ(CUsb::ScaledBlockSize(0x40000, false, 100), 0x40000u);
    EXPECT_EQ(CUsb::ScaledBlockSize(0x80000, true, 1000), 0x500000u);
}

TEST(CUsb, CameraSettingsScaleTheBlockOfItsDeviceObject) {
    const ModelInfo* usb3 = &ModelTable::Instance().Find(0x0547, 0x14C8)->info;
    const ModelInfo* usb2 = &ModelTable::Instance().Find(0x0547, 0x14C9)->info;
    // No backing place: only the switches of the argument text.
    const uint32_t flags = logFlags.fetch_or(BARE_DEVICE);
    CfgStore half(usb3, u"usbblocksize=50");
    CfgStore tenth(usb2, u"usbblocksize=10");
    CfgStore tooSmall(usb3, u"usbblocksize=5");
    logFlags = flags;
    EXPECT_EQ(UsbTestDevice(usb3, u"", &half).blockSize, 262144u);
    EXPECT_EQ(UsbTestDevice(usb2, u"", &tenth).blockSize, 26624u);
    // 5 percent is refused and the model's full block is used, whereas the 10 percent above is
    // accepted.
    EXPECT_EQ(UsbTestDevice(usb3, u"", &tooSmall).blockSize, 0x80000u);
}

TEST(CUsb, OpenAndCloseSendTheNewerCommandSet) {
    // The simulated device is declared first, so it is destroyed last and is still there when the
    // device object goes away.
    SimulatedUsb sim(0x14C8);
    UsbTestDevice dev(sim.model, sim.path);
    EXPECT_EQ(dev.blockSize, 0x80000u);
    EXPECT_FALSE(dev.shared);
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    EXPECT_TRUE(Sent(*sim.device, 0x87));
    EXPECT_TRUE(dev.GetStopMode());
    EXPECT_FALSE(dev.IsOpen());  // until the camera object records its open result
    // bOpenUSB does not record its own success. The caller sets hrOpen, and CloseUSB sends its
    // command only when that has been done, then resets it to E_UNEXPECTED.
    dev.hrOpen = S_OK;
    EXPECT_TRUE(dev.IsOpen());
    dev.CloseUSB();
    EXPECT_TRUE(Sent(*sim.device, 0x88));
    EXPECT_EQ(dev.hrOpen, E_UNEXPECTED);

    // A second close of a device whose open result is already cleared sends nothing.
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    sim.device->clearJournal();
    dev.CloseUSB();
    EXPECT_FALSE(Sent(*sim.device, 0x88));
}

TEST(CUsb, OlderCommandSetOpensWithLegacyInit) {
    auto backend = sim::SimBackend::install();
    auto identity = *sim::SimIdentityFor(0x0547, 0x14C8);
    // Revision 4 is chosen because the closing request at the end depends on the revision being
    // below 5.
    identity.bcdDevice = 0x0004;
    auto device = backend->plug(identity);
    const auto path = MakeUsbDevicePath(device->info());
    // A copy of the row with the new command set removed. It is declared outside the inner block
    // because the device object keeps using it until it is destroyed.
    ModelInfo older = ModelTable::Instance().Find(0x0547, 0x14C8)->info;
    older.flag &= ~ModelFlag::kNewCommandSet;
    {
        UsbTestDevice dev(&older, path);
        ASSERT_EQ(dev.bOpenUSB(true), S_OK);
        EXPECT_FALSE(dev.GetStopMode());
        EXPECT_EQ(dev.bPause(1), S_FALSE);
        auto reqs = device->requests();
        ASSERT_EQ(reqs.size(), 3u);
        // The older opening sequence writes 1, 0, 1 to the same index; the order counts, not just
        // the number of requests.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(reqs[i].request, 0x01);
            EXPECT_EQ(reqs[i].index, 0x000F);
            EXPECT_EQ(reqs[i].value, i == 1 ? 0 : 1);
        }
        // Register writes of the older set travel as IN requests.
        device->clearJournal();
        // Although this is a write, it goes out as an IN request, and the simulated register still
        // has to receive the 9.
        ASSERT_EQ(dev.WriteRegister(0x0700, 9), S_OK);
        EXPECT_TRUE(device->requests().at(0).in);
        EXPECT_EQ(device->reg(0x0700), 9);
        dev.hrOpen = S_OK;
        device->clearJournal();
        dev.CloseUSB();
        reqs = device->requests();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[1].request, 0x17);
        EXPECT_TRUE(reqs[1].in);  // revision below 5
    }
    // Unplugging comes after the inner block, when the device object that uses the connection has
    // been destroyed.
    device->unplug();
}

TEST(CUsb, BootLoaderOpensWithoutSlotsOrCommands) {
    SimulatedUsb sim(0x00E1, 0x04B4);
    UsbTestDevice dev(sim.model, sim.path);
    // The journal is cleared before the open, so the empty journal at the end covers opening,
    // grabbing and closing together.
    sim.device->clearJournal();
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    EXPECT_TRUE(dev.IsBootloader());
    EXPECT_EQ(dev.guardWord, 0);
    uint8_t frame[16];
    EXPECT_EQ(dev.UsbGrabFrame(frame, nullptr, sizeof frame, 10), -1);  // no transfer slots
    // With hrOpen set, CloseUSB would send its command to an ordinary camera; a boot loader must
    // still get nothing.
    dev.hrOpen = S_OK;
    dev.CloseUSB();
    EXPECT_TRUE(sim.device->requests().empty());
}

TEST(CUsb, CapabilitiesAndNames) {
    ModelInfo m = ModelTable::Instance().Find(0x0547, 0x14C8)->info;
    m.flag |= ModelFlag::kDefectHardware;
    // The empty path leaves the object without a connection: what is asked here depends on the
    // model row and on fields alone.
    UsbTestDevice dev(&m, u"");
    EXPECT_EQ(dev.GetCaps(), 0x10000u);
    // Protocol level 56 adds 0x20000 to the 0x10000 that comes from the defect flag.
    dev.protocolLevel = 56;
    EXPECT_EQ(dev.GetCaps(), 0x30000u);
    EXPECT_STREQ(CUsb::PixelFormatOutName(0), "rgb24");
    EXPECT_STREQ(CUsb::PixelFormatOutName(5), "rgb64");
    EXPECT_STREQ(CUsb::PixelFormatOutName(6), "bad");
    EXPECT_EQ(dev.bSetExpoTime(1000), E_NOTIMPL);
    EXPECT_EQ(dev.GetLevelRangeAlign(), 4u);
    CamList list;
    // The count starts at 3 so that the expected 0 shows the list was really cleared and not just
    // left empty.
    list.count = 3;
    EXPECT_EQ(dev.GetReadoutOffsets(&list)->count, 0u);
    UsbTestDevice accessory(&ModelTable::Instance().Find(0x0547, 0x14AD)->info, u"");
    EXPECT_TRUE(accessory.shared);
}

}  // namespace
