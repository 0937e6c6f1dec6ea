// UsbTransportTest.cpp - tests of the USB transport: shared opens, paths, memory, registers, pipes.
#include <gtest/gtest.h>

#include "UsbTestDevice.h"
#include "driver/core/Options.h"
#include "driver/device/usb/UsbDeviceList.h"
#include "driver/device/usb/UsbHandleRegistry.h"
#include "platform/usb/UsbError.h"

namespace {

// Holds just the plugged device. Each test builds its own driver objects, since how they open and
// release the device is what is being tested.
class UsbTransportTest : public ::testing::Test {
  protected:
    SimulatedUsb sim_{0x14C8};
};

TEST_F(UsbTransportTest, SecondExclusiveOpenIsBusyWhileASharedOpenSharesTheDevice) {
    UsbTestDevice first(sim_.model, sim_.path);
    ASSERT_EQ(first.bOpenUSB(true), S_OK);
    // Opening fills in the revision and product id from the device itself.
    EXPECT_EQ(first.revision, sim_.device->identity().bcdDevice);
    EXPECT_EQ(first.pid, 0x14C8);

    UsbTestDevice second(sim_.model, sim_.path);
    // A refused open leaves the object without a handle but still usable: the same object opens
    // successfully at the end of the test.
    EXPECT_EQ(second.bOpenUSB(true), HR_DEVICE_BUSY);
    EXPECT_FALSE(second.usb);

    {
        UsbTestDevice viewer(sim_.path);  // no model: a shared, temporary object
        ASSERT_EQ(viewer.bOpenUSB(false), S_OK);
        // Both objects hold the very same handle, and the registry counts them under the device
        // path.
        EXPECT_EQ(viewer.usb.get(), first.usb.get());
        EXPECT_EQ(UsbHandleRegistry::Instance().References(sim_.path), 2);
    }
    // Leaving the scope destroyed the viewer, which gave back its reference without an explicit
    // DelHandle.
    EXPECT_EQ(UsbHandleRegistry::Instance().References(sim_.path), 1);
    first.DelHandle();
    EXPECT_EQ(UsbHandleRegistry::Instance().References(sim_.path), 0);
    // The last release closed the device, so an exclusive open from scratch succeeds.
    EXPECT_EQ(second.bOpenUSB(true), S_OK);
}

// An empty path and one of 260 characters fail with E_FAIL, while 0x80070002, the Windows "file
// not found" code, answers paths of ordinary length that match no plugged device: an unknown
// product, a string of another form and an unknown location.
TEST_F(UsbTransportTest, PathsThatNameNoDeviceAreRefused) {
    EXPECT_EQ(UsbTestDevice(u"").bOpenUSB(true), E_FAIL);
    EXPECT_EQ(UsbTestDevice(u"\\\\?\\usb#vid_0547&pid_0000#sim:sim-1").bOpenUSB(true), HRESULT(0x80070002));
    EXPECT_EQ(UsbTestDevice(u"3-14c8").bOpenUSB(true), HRESULT(0x80070002));
    EXPECT_EQ(UsbTestDevice(u"\\\\?\\usb#vid_0547&pid_14c8#sim:nowhere").bOpenUSB(true), HRESULT(0x80070002));
    EXPECT_EQ(UsbTestDevice(std::u16string(260, u'\\')).bOpenUSB(true), E_FAIL);
}

TEST_F(UsbTransportTest, ClosedObjectSendsNothing) {
    UsbTestDevice dev(sim_.model, sim_.path);
    sim_.device->clearJournal();
    uint8_t b[2];
    // The object was never opened, so each call must return before it reaches the transport; the
    // empty journal at the end proves it.
    EXPECT_EQ(dev.VenReq(VenRequest{1, 0x2B, 0, 0}, b, 2, nullptr, true), E_UNEXPECTED);
    EXPECT_EQ(dev.WriteRegister(0x0100, 1), E_UNEXPECTED);
    EXPECT_EQ(dev.AbortPipe(), E_UNEXPECTED);
    EXPECT_TRUE(sim_.device->requests().empty());
}

TEST_F(UsbTransportTest, ChunkedMemoryWindowSplitsAt4096) {
    UsbTestDevice dev(sim_.model, sim_.path);
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    std::vector<uint8_t> pattern(4097);
    // 7 is odd, so 256 neighbouring bytes all differ and data shifted by a few bytes would not
    // compare equal.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i * 7);
    // Chosen so that the split crosses a 64 KiB boundary: 0x1F000 + 4096 = 0x20000. The request
    // carries the address as index (high half) and value (low half), so the second one must go
    // from 1 and 0xF000 to 2 and 0, not just add to the low half.
    const uint32_t address = 0x1F000;
    // Filled behind the driver's back, so the read is checked without relying on the driver's own
    // write path.
    sim_.device->writeMemory(address, pattern);
    sim_.device->clearJournal();

    std::vector<uint8_t> got(4097);
    EXPECT_EQ(dev.bDPRead(got.data(), 4097, address), 4097);
    EXPECT_EQ(got, pattern);
    auto reqs = sim_.device->requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].length, 4096u);
    EXPECT_EQ((uint32_t{reqs[0].index} << 16) | reqs[0].value, address);
    EXPECT_EQ(reqs[1].length, 1u);
    EXPECT_EQ((uint32_t{reqs[1].index} << 16) | reqs[1].value, address + 4096);

    // The write is split too, and reading the block back shows that both parts landed at their
    // addresses.
    EXPECT_EQ(dev.bDPWrite(pattern.data(), 4097, 0x40000), 4097);
    std::vector<uint8_t> back(4097);
    EXPECT_EQ(dev.bDPRead(back.data(), 4097, 0x40000), 4097);
    EXPECT_EQ(back, pattern);
}

TEST_F(UsbTransportTest, RepeatedInRequestFillsTheCallersBuffer) {
    UsbTestDevice dev(sim_.model, sim_.path);
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    sim_.device->writeMemory(0x100, {1, 2, 3, 4, 5});

    // One injected error fails the first attempt only. The repeat succeeds, and its bytes must
    // arrive in the caller's array, not just in some buffer of the first try.
    sim_.device->injectControlErrors(1, usb::kErrTimeout);
    uint8_t got[5] = {};
    EXPECT_EQ(dev.bDPRead(got, 5, 0x100), 5);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    // Both attempts fail: the call reports it, and the time-out is counted once per request.
    sim_.device->injectControlErrors(2, usb::kErrTimeout);
    EXPECT_EQ(dev.bDPRead(got, 5, 0x100), HR_DEVICE_FAILURE);
    EXPECT_EQ(dev.timeoutCount, 1u);
    // Two errors again use up both attempts, but this kind is no time-out, so timeoutCount stays
    // at 1.
    sim_.device->injectControlErrors(2, usb::kErrDeviceFailure);
    EXPECT_EQ(dev.VenReq(VenRequest{1, 0x20, 0x100, 0}, got, 5, nullptr, false), HR_DEVICE_FAILURE);
    EXPECT_EQ(dev.timeoutCount, 1u);
    // The error kind survives the repeat: a bad parameter comes back as E_INVALIDARG and not as
    // the general device failure.
    sim_.device->injectControlErrors(2, usb::kErrInvalidParameter);
    EXPECT_EQ(dev.bDPRead(got, 5, 0x100), HRESULT(0x80070057));
}

TEST_F(UsbTransportTest, GuardedRegistersAndRegisterLists) {
    UsbTestDevice dev(sim_.model, sim_.path);
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    uint16_t chip = 0;
    ASSERT_EQ(dev.ReadRegister(0xFF00, &chip), S_OK);
    EXPECT_EQ(chip, 0x410C);
    ASSERT_EQ(dev.WriteRegister(0x0700, 0x1234), S_OK);
    EXPECT_EQ(sim_.device->reg(0x0700), 0x1234);

    // The length passed below counts words, not pairs. The pair addressed to 0xFFFF writes no
    // register, and the list goes on after it: 0x0600 still gets its 8.
    const uint16_t pairs[] = {0x0500, 7, 0xFFFF, 1, 0x0600, 8};
    ASSERT_EQ(dev.WriteRegList(pairs, 6), S_OK);
    EXPECT_EQ(sim_.device->reg(0x0500), 7);
    EXPECT_EQ(sim_.device->reg(0x0600), 8);
    EXPECT_EQ(sim_.device->reg(0xFFFF), 0);

    // 1100 pairs: 4400 bytes go out as 4096 + 304.
    std::vector<uint16_t> list;
    for (uint16_t i = 0; i < 1100; ++i) {
        list.push_back(0x3000 + i);
        list.push_back(i);
    }
    sim_.device->clearJournal();
    // Here the length is in bytes: 1100 pairs of two 16-bit words make 4400. Reading back the last
    // register shows that the 304-byte second request was applied too.
    ASSERT_EQ(dev.bWriteRegBulk(4400, list.data()), S_OK);
    auto reqs = sim_.device->requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].length, 4096u);
    EXPECT_EQ(reqs[1].length, 304u);
    EXPECT_EQ(sim_.device->reg(0x3000 + 1099), 1099);

    // An entry is three words, or 6 bytes, and is never cut between requests. 4096 holds 682 whole
    // entries, which is 4092 bytes; the other 18 entries, 108 bytes, follow in the second request.
    std::vector<uint16_t> triples;
    for (uint16_t i = 0; i < 700; ++i) {
        triples.insert(triples.end(), {0x0134, static_cast<uint16_t>(0x3000 + i), i});
    }
    sim_.device->clearJournal();
    ASSERT_EQ(dev.bWriteHwBulk(4200, triples.data()), S_OK);
    reqs = sim_.device->requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].length, 4092u);
    EXPECT_EQ(sim_.device->sensorReg(0x3000 + 699), 699);
}

TEST_F(UsbTransportTest, PipeReadReturnsItsBytesOrEndsOnAbort) {
    UsbTestDevice dev(sim_.model, sim_.path);
    ASSERT_EQ(dev.bOpenUSB(true), S_OK);
    ASSERT_EQ(dev.WriteRegister(0x0800, 1), S_OK);
    ASSERT_EQ(dev.WriteRegister(0x0900, 239), S_OK);  // 956 + 68 bytes: one 1024-byte frame
    ASSERT_EQ(dev.WriteRegister(0x0100, 1), S_OK);
    // Twice the size of the frame, so the result below shows that the call returns the bytes
    // received and not the bytes asked for.
    std::vector<uint8_t> block(2048);
    EXPECT_EQ(dev.bReadPipe(1, block.data(), 2048, nullptr), 1024);

    usb::SyncEvent abort;
    // Set before the call, so the read ends without waiting for data and returns an error in place
    // of a byte count.
    abort.set();
    EXPECT_EQ(dev.bReadPipe(1, block.data(), 2048, &abort), E_UNEXPECTED);
    // A pipe number the device does not have gives E_INVALIDARG, and writing to pipe 2 gives
    // 0x80070001, the Windows "invalid function" code.
    EXPECT_EQ(dev.bReadPipe(3, block.data(), 2048, nullptr), HRESULT(0x80070057));
    EXPECT_EQ(dev.bWritePipe(2, block.data(), 16), HRESULT(0x80070001));
}

TEST(UsbPath, RoundTripsAndReadsBothLetterCases) {
    usb::UsbDeviceInfo info{0x0547, 0x14C8, 0x0120, usb::UsbSpeed::Super, "libusb", "3-1.2"};
    const std::u16string path = MakeUsbDevicePath(info);
    EXPECT_EQ(path, u"\\\\?\\usb#vid_0547&pid_14c8#libusb:3-1.2");
    UsbPathParts parts;
    ASSERT_TRUE(ParseUsbDevicePath(path, parts));
    EXPECT_EQ(parts.vid, 0x0547);
    EXPECT_EQ(parts.pid, 0x14C8);
    EXPECT_EQ(parts.backend, "libusb");
    EXPECT_EQ(parts.busPath, "3-1.2");
    // Upper-case keywords are accepted. The last part has no colon here, so no backend name can be
    // split off and backend must come back empty, not keep "libusb" from the parse above.
    ASSERT_TRUE(ParseUsbDevicePath(u"\\\\?\\USB#VID_04B4&PID_00E1#x", parts));
    EXPECT_EQ(parts.pid, 0x00E1);
    EXPECT_TRUE(parts.backend.empty());
    // The refused paths have, in turn, keywords of different case, a character that is no hex
    // digit, and a product id of three digits. None of them has a part after the ids either.
    EXPECT_FALSE(ParseUsbDevicePath(u"\\\\?\\usb#vid_0547&PID_14c8", parts));
    EXPECT_FALSE(ParseUsbDevicePath(u"\\\\?\\usb#vid_05x7&pid_14c8", parts));
    EXPECT_FALSE(ParseUsbDevicePath(u"\\\\?\\usb#vid_0547&pid_14c", parts));
}

}  // namespace

namespace {

TEST(UsbDeviceList, SimulatorSwitchAddsItsDevicesWithOpenablePaths) {
    const bool saved = optSimulator;
    optSimulator = true;
    auto devices = ListUsbDevices();
    // The switch is global, so it is put back before the first assertion; a failure below cannot
    // leave it on for other tests.
    optSimulator = saved;
    auto it = std::find_if(devices.begin(), devices.end(), [](const UsbDeviceEntry& d) {
        return d.info.backend == "sim" && d.info.productId == 0x14C8;
    });
    ASSERT_NE(it, devices.end());
    // The listed path is used unchanged, which shows that the list and the open agree on its form.
    UsbTestDevice dev(&ModelTable::Instance().Find(0x0547, 0x14C8)->info, it->path);
    EXPECT_EQ(dev.bOpenUSB(true), S_OK);
}

}  // namespace
