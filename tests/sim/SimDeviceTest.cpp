// SimDeviceTest.cpp - tests of the simulated device: identity, holders, registers, memory, frames, unplug.
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbBackendRegistry.h"
#include "platform/usb/UsbError.h"
#include "sim/RampFrameSource.h"
#include "sim/SimBackend.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

using usb::UsbSetup;

// Drives a simulated device through an open USB handle with raw control requests and bulk reads,
// and compares the results with what the device object reports directly. The fixture holds both
// ends: handle_ is the host's side, device_ shows the registers, memory, journal and frame count
// behind it. Stream tests start the run register and then read blocks, a block shorter than asked
// for marking the end of a frame. The handle is closed before the backend drops its devices.
class SimDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend_ = SimBackend::install();
        device_ = backend_->plug(0x14C8);
        ASSERT_TRUE(device_);
        ASSERT_EQ(backend_->open(device_->busPath(), false, handle_), usb::kOk);
    }
    void TearDown() override {
        handle_.reset();
        backend_->removeAll();
    }

    // The size of data becomes the 16-bit length of the request, so an empty vector sends a
    // request without data.
    uint32_t out(uint8_t request, uint16_t value, uint16_t index, std::vector<uint8_t> data = {}) {
        UsbSetup s{usb::kVendorOut, request, value, index, static_cast<uint16_t>(data.size())};
        return handle_->controlTransfer(s, data.data(), nullptr);
    }
    // The size of data on entry is the length asked for; on return it is cut to the bytes
    // received. A caller that reads again into the same vector has to resize it first.
    uint32_t in(uint8_t request, uint16_t value, uint16_t index, std::vector<uint8_t>& data) {
        UsbSetup s{usb::kVendorIn, request, value, index, static_cast<uint16_t>(data.size())};
        uint32_t got = 0;
        uint32_t rc = handle_->controlTransfer(s, data.data(), &got);
        data.resize(got);
        return rc;
    }
    // The guard turns register and value into the request's value and index fields, depending on
    // the device's guard word. The request therefore carries no data.
    void writeReg(uint16_t reg, uint16_t value) {
        auto f = usb::RegisterGuard::write(device_->guardWord(), reg, value);
        ASSERT_EQ(out(0x0B, f.value, f.index), usb::kOk);
    }
    // Reads at most one buffer's worth and returns the count. A count below the buffer size tells
    // the caller that the frame has ended.
    uint32_t readBlock(std::vector<uint8_t>& buf) {
        usb::SyncEvent done;
        usb::BulkRead r;
        r.buffer = buf.data();
        r.length = static_cast<uint32_t>(buf.size());
        r.event = &done;
        EXPECT_EQ(handle_->submitBulkIn(0x81, r), usb::kOk);
        EXPECT_TRUE(done.wait(1000));
        EXPECT_EQ(r.error, usb::kOk);
        return r.transferred;
    }

    // One read of `length` bytes into `into`, lending `transfer` (none when empty) from `offset` of it;
    // `inTransfer` tells whether the bytes were left in the transfer instead.
    uint32_t readLending(uint8_t* into, uint32_t length, std::vector<uint8_t>& transfer, uint32_t offset) {
        bool inTransfer = false;
        return readLending(into, length, transfer, offset, inTransfer);
    }
    uint32_t readLending(uint8_t* into, uint32_t length, std::vector<uint8_t>& transfer, uint32_t offset,
                         bool& inTransfer) {
        usb::SyncEvent done;
        usb::BulkRead r;
        r.buffer = into;
        r.length = length;
        r.event = &done;
        r.transfer = transfer.empty() ? nullptr : transfer.data();
        r.transferLength = static_cast<uint32_t>(transfer.size());
        r.transferOffset = offset;
        EXPECT_EQ(handle_->submitBulkIn(0x81, r), usb::kOk);
        EXPECT_TRUE(done.wait(1000));
        EXPECT_EQ(r.error, usb::kOk);
        inTransfer = r.inTransfer;
        return r.transferred;
    }

    std::shared_ptr<SimBackend> backend_;
    std::shared_ptr<SimDevice> device_;
    std::unique_ptr<usb::UsbDevice> handle_;
};

TEST_F(SimDeviceTest, IdentityShowsInEnumerationAndDescriptor) {
    auto devices = usb::UsbBackendRegistry::instance().enumerate();
    auto it = std::find_if(devices.begin(), devices.end(),
                           [&](auto& d) { return d.busPath == device_->busPath(); });
    // Fatal, because the lines below dereference the iterator.
    ASSERT_NE(it, devices.end());
    EXPECT_EQ(it->vendorId, 0x0547);
    EXPECT_EQ(it->productId, 0x14C8);
    EXPECT_EQ(it->speed, usb::UsbSpeed::Super);
    usb::DeviceDescriptor d{};
    ASSERT_EQ(handle_->deviceDescriptor(d), usb::kOk);
    // Descriptor fields are low byte first: the vendor id is in bytes 8 and 9, so 0x47 and 0x05
    // give 0x0547. The device release is in bytes 12 and 13.
    EXPECT_EQ(d[8] | d[9] << 8, 0x0547);
    EXPECT_EQ(d[12] | d[13] << 8, device_->identity().bcdDevice);
    EXPECT_FALSE(backend_->plug(0x1234));
}

TEST_F(SimDeviceTest, ExclusiveHolderKeepsOthersOutUntilItCloses) {
    std::unique_ptr<usb::UsbDevice> second;
    // The second argument of open asks to share. SetUp passed false and so holds the device alone,
    // which keeps even a sharing open out.
    EXPECT_EQ(backend_->open(device_->busPath(), true, second), usb::kErrAccessDenied);
    handle_.reset();
    ASSERT_EQ(backend_->open(device_->busPath(), true, second), usb::kOk);
    std::unique_ptr<usb::UsbDevice> third;
    EXPECT_EQ(backend_->open(device_->busPath(), true, third), usb::kOk);
    // Sharers get along with each other, but while they hold the device nobody can have it alone.
    EXPECT_EQ(backend_->open(device_->busPath(), false, handle_), usb::kErrAccessDenied);
}

TEST_F(SimDeviceTest, GuardedRegistersAndRegisterLists) {
    std::vector<uint8_t> v(2);
    auto r = usb::RegisterGuard::read(device_->guardWord(), kRegChipId);
    ASSERT_EQ(in(0x0A, r.value, r.index, v), usb::kOk);
    // A register read answers high byte first, so these bytes are 0x410C. The lists written below
    // are low byte first.
    EXPECT_EQ(v, (std::vector<uint8_t>{0x41, 0x0C}));
    v.resize(2);
    EXPECT_EQ(in(0x0A, 0, kRegChipId, v), usb::kErrDeviceFailure);  // unguarded read refused

    writeReg(0x0700, 0xBEEF);
    EXPECT_EQ(device_->reg(0x0700), 0xBEEF);
    // An entry is a register and a value of two bytes each: 00 05 is register 0x0500, 34 12 is
    // value 0x1234.
    ASSERT_EQ(out(0xDA, 0, 0, {0x00, 0x05, 0x34, 0x12}), usb::kOk);
    EXPECT_EQ(device_->reg(0x0500), 0x1234);
    // Here an entry has six bytes: target, register, value. Target 0x0134 sends 7 to sensor
    // register 0x3050, target 0x02BA sends 2 to the device's own register 0x0600.
    ASSERT_EQ(out(0x22, 0, 0, {0x34, 0x01, 0x50, 0x30, 0x07, 0x00, 0xBA, 0x02, 0x00, 0x06, 0x02, 0x00}),
              usb::kOk);
    EXPECT_EQ(device_->sensorReg(0x3050), 7);
    EXPECT_EQ(device_->reg(0x0600), 2);
    // Target 0 is neither of the two above, and the request fails instead of dropping the entry
    // silently.
    EXPECT_EQ(out(0x22, 0, 0, {0x00, 0x00, 0x50, 0x30, 0x07, 0x00}), usb::kErrDeviceFailure);
}

TEST_F(SimDeviceTest, EepromMemoryWindowAndVersionTexts) {
    std::vector<uint8_t> size(2);
    ASSERT_EQ(in(0x2B, 0, 0, size), usb::kOk);
    EXPECT_EQ(size[0] << 8 | size[1], static_cast<int>(SimDevice::kEepromBytes));
    std::vector<uint8_t> name(72);
    ASSERT_EQ(in(0xEF, 0, 0, name), usb::kOk);
    EXPECT_EQ(std::string(name.begin(), name.begin() + 8), "$NAMEV1$");
    // The value field is the start address: the three bytes go to 100, 101 and 102, so 101 holds
    // the second one.
    ASSERT_EQ(out(0xEE, 100, 0, {1, 2, 3}), usb::kOk);
    EXPECT_EQ(device_->eeprom()[101], 2);

    ASSERT_EQ(out(0x21, 0x0010, 0x0002, {9, 8}), usb::kOk);
    std::vector<uint8_t> mem(2);
    ASSERT_EQ(in(0x20, 0x0010, 0x0002, mem), usb::kOk);
    EXPECT_EQ(mem, (std::vector<uint8_t>{9, 8}));

    std::vector<uint8_t> fw(16);
    ASSERT_EQ(in(0x1E, 0, 0, fw), usb::kOk);
    EXPECT_FALSE(fw.empty());
    // One byte more than 4096: the request is refused, not cut to a length that would fit.
    std::vector<uint8_t> tooLong(4097);
    EXPECT_EQ(in(0xEF, 0, 0, tooLong), usb::kErrDeviceFailure);
    EXPECT_EQ(out(0x77, 0, 0), usb::kErrDeviceFailure);
}

TEST_F(SimDeviceTest, JournalAndUartKeepTheirBoundsWithTheLatestEntries) {
    constexpr uint8_t kIgnored = 0x17;  // a request the device takes and ignores
    constexpr size_t kExtra = 5;
    // The five requests over the bound push out the five oldest, values 0 to 4, so the journal
    // then starts at value 5.
    for (size_t i = 0; i < SimDevice::kJournalEntries + kExtra; ++i)
        ASSERT_EQ(out(kIgnored, static_cast<uint16_t>(i), 0), usb::kOk);
    std::vector<SimRequest> journal = device_->requests();
    ASSERT_EQ(journal.size(), SimDevice::kJournalEntries);
    EXPECT_EQ(journal.front().value, kExtra);
    EXPECT_EQ(journal.back().value, static_cast<uint16_t>(SimDevice::kJournalEntries + kExtra - 1));

    // Requests with data: the bytes held stay within their bound, the latest request kept.
    device_->clearJournal();
    // As many requests of the largest size as the byte bound can hold. The extra ones sent after
    // them must push out earlier data, even though the number of entries may still be within its
    // own bound.
    const size_t full = SimDevice::kJournalDataBytes / SimDevice::kMaxControlData;
    for (size_t i = 0; i < full + kExtra; ++i)
        ASSERT_EQ(
            out(kIgnored, static_cast<uint16_t>(i), 0, std::vector<uint8_t>(SimDevice::kMaxControlData)),
            usb::kOk);
    journal = device_->requests();
    size_t held = 0;
    for (const SimRequest& r : journal)
        held += r.data.size();
    EXPECT_LE(held, SimDevice::kJournalDataBytes);
    EXPECT_EQ(journal.back().value, static_cast<uint16_t>(full + kExtra - 1));

    // The UART keeps as many bytes as its buffer holds and drops the rest.
    const std::vector<uint8_t> piece(SimDevice::kMaxControlData, 0x5A);
    // Sends at least one piece more than the buffer holds. Each write must still report success,
    // so a host gets no error when bytes are dropped.
    for (size_t sent = 0; sent < SimDevice::kUartBytes + piece.size(); sent += piece.size())
        ASSERT_EQ(out(0xEC, 0, 0, piece), usb::kOk);
    size_t received = 0;
    // Each read cuts got to what arrived, so it is grown again before the next one. An empty
    // answer means the buffer is drained and ends the loop.
    for (std::vector<uint8_t> got(piece.size()); !got.empty(); received += got.size()) {
        got.resize(piece.size());
        ASSERT_EQ(in(0xEB, 0, 0, got), usb::kOk);
    }
    EXPECT_EQ(received, SimDevice::kUartBytes);
}

TEST_F(SimDeviceTest, MemoryWindowAtTheTopOfTheAddressesIsRefused) {
    std::vector<uint8_t> data(2);
    // Two bytes from the highest address would run past the end. The range check must not let
    // address plus length wrap round to a small number.
    EXPECT_EQ(in(0x20, 0xFFFF, 0xFFFF, data), usb::kErrDeviceFailure);
    EXPECT_EQ(out(0x21, 0xFFFF, 0xFFFF, {1, 2}), usb::kErrDeviceFailure);
}

TEST_F(SimDeviceTest, StreamsFramesWithTrailerOnlyWhileRunning) {
    // The width register counts in units of four pixels, so 64 pixels are written as 16.
    writeReg(kRegWidth, 64 / 4);
    writeReg(kRegHeight, 16);
    writeReg(kRegHighBitDepth, 1);
    const uint32_t n = 64 * 16 * 2 + SimDevice::kTrailerBytes;  // 2116: two 1024-byte blocks and 68 bytes
    std::vector<uint8_t> frame;
    writeReg(kRegRun, 0xFFFF);
    for (int i = 0; i < 2; ++i) {
        frame.clear();
        std::vector<uint8_t> buf(1024);
        uint32_t got;
        // Reads of 1024, 1024 and 68 bytes make up a frame; the short one ends the loop.
        do {
            got = readBlock(buf);
            frame.insert(frame.end(), buf.begin(), buf.begin() + got);
        } while (got == buf.size());
        // Fatal, since the trailer fields below are found by counting back from the end.
        ASSERT_EQ(frame.size(), n);
        EXPECT_EQ(frame[n - 20], i);  // sequence
        uint16_t s = frame[2 * 5] | frame[2 * 5 + 1] << 8;
        EXPECT_EQ(s, RampFrameSource::sample(5, 0, i, true));
    }
    uint64_t ticks = 0;
    for (int b = 0; b < 8; ++b)
        ticks |= uint64_t{frame[n - 12 + b]} << (8 * b);
    EXPECT_GT(ticks, 0u);

    writeReg(kRegRun, 0);
    usb::SyncEvent done;
    std::vector<uint8_t> buf(1024);
    usb::BulkRead r;
    r.buffer = buf.data();
    r.length = 1024;
    r.event = &done;
    // With the run register at 0 the read is accepted but stays pending, as no frame comes to fill
    // it.
    ASSERT_EQ(handle_->submitBulkIn(0x81, r), usb::kOk);
    EXPECT_FALSE(done.wait(20));
    ASSERT_EQ(handle_->abortPipe(0x81), usb::kOk);
    // No time to wait is given: the abort must have completed the read before it returned.
    ASSERT_TRUE(done.wait(0));
    EXPECT_EQ(r.error, usb::kErrAborted);
}

// A host that lends a buffer for the whole frame gets the frame rendered into it at the first read, later
// reads of it left in place, and nothing rendered ahead; one too short gets the frame in reads as before.
// After the pipe's abort the rest of a lent frame still comes; a host that goes on to another buffer without
// an abort gets a new frame.
TEST_F(SimDeviceTest, FrameLandsWholeInTheBufferItsHostLends) {
    writeReg(kRegWidth, 64 / 4);
    writeReg(kRegHeight, 16);
    writeReg(kRegHighBitDepth, 1);
    constexpr uint32_t kSamples = 64 * 16;
    const uint32_t n = kSamples * 2 + SimDevice::kTrailerBytes;  // 2116: two 1024-byte blocks and 68 bytes
    const auto sampleAt = [](const std::vector<uint8_t>& bytes, uint32_t i) {
        return static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    };
    // The ramp depends on the sequence number, so a match on every sample also proves that no
    // pixels of an earlier frame are left.
    const auto holdsFrame = [&](const std::vector<uint8_t>& bytes, uint32_t sequence) {
        for (uint32_t i = 0; i < kSamples; ++i)
            if (sampleAt(bytes, i) != RampFrameSource::sample(i % 64, i / 64, sequence, true)) return false;
        return bytes[n - 20] == sequence;
    };
    writeReg(kRegRun, 0xFFFF);
    std::vector<uint8_t> block(1024);
    // One byte too short for the frame, so the device must not render into it: the first read
    // fills its own 1024 bytes and the filler after them stays.
    std::vector<uint8_t> tooShort(n - 1, 0xEE);
    EXPECT_EQ(readLending(tooShort.data(), 1024, tooShort, 0), 1024u);
    EXPECT_EQ(tooShort[1024], 0xEE);
    EXPECT_EQ(readLending(block.data(), 1024, tooShort, 1024), 1024u);
    // Takes the frame to its end, so the next read starts frame 1.
    EXPECT_EQ(readLending(block.data(), 1024, tooShort, 2048), 68u);

    std::vector<uint8_t> host(n + 100, 0xEE);
    // The read reports just its own 1024 bytes, although all 2116 of the frame are already in
    // host.
    EXPECT_EQ(readLending(host.data(), 1024, host, 0), 1024u);
    EXPECT_TRUE(holdsFrame(host, 1));
    EXPECT_EQ(host[n], 0xEE);  // nothing past the frame
    EXPECT_FALSE(device_->frameRenderedAhead());
    // A read of the transfer into a buffer of its own finds its bytes left in place.
    bool inTransfer = false;
    block.assign(block.size(), 0xEE);
    EXPECT_EQ(readLending(block.data(), 1024, host, 1024, inTransfer), 1024u);
    EXPECT_TRUE(inTransfer);
    EXPECT_EQ(block[0], 0xEE);
    // Copied before host is wiped, to show that the rest after the abort does not come from the
    // host's memory.
    const std::vector<uint8_t> frame = host;
    ASSERT_EQ(handle_->abortPipe(0x81), usb::kOk);
    std::fill(host.begin(), host.end(), 0);
    std::vector<uint8_t> none;
    // No transfer is lent now, so the last 68 bytes, 2116 less the 2048 already read, have to
    // arrive in the read's own buffer.
    EXPECT_EQ(readLending(block.data(), 1024, none, 0, inTransfer), 68u);
    EXPECT_FALSE(inTransfer);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 68, frame.begin() + 2048));

    EXPECT_EQ(readLending(host.data(), 1024, host, 0), 1024u);
    EXPECT_TRUE(holdsFrame(host, 2));
    std::vector<uint8_t> whole(n);
    // Frame 2 was left after its first block. A read elsewhere without an abort gives up its rest
    // and starts frame 3.
    EXPECT_EQ(readLending(whole.data(), n, none, 0), n);
    EXPECT_TRUE(holdsFrame(whole, 3));
    EXPECT_EQ(device_->framesStarted(), 4u);
}

TEST_F(SimDeviceTest, FrameIntervalSwitchSpacesTheStartsOfStreamingFrames) {
    writeReg(kRegWidth, 64 / 4);
    writeReg(kRegHeight, 16);
    writeReg(kRegRun, 0xFFFF);
    // Set after the run register but before the first read, so the spacing has to apply to a
    // stream already switched on.
    setenv("ZENVOYCAM_SIM_FRAME_MS", "60", 1);
    const auto first = std::chrono::steady_clock::now();
    std::vector<uint8_t> buf(4096);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_LT(readBlock(buf), buf.size());  // a whole frame in one read
    const auto spent = std::chrono::steady_clock::now() - first;
    // The environment belongs to the whole process and would slow later tests. Only non-fatal
    // checks stand before this line, so a failed one cannot skip it.
    unsetenv("ZENVOYCAM_SIM_FRAME_MS");
    // The first frame starts at once, each later one 60 ms after the one before.
    EXPECT_GE(spent, std::chrono::milliseconds(120));
    EXPECT_EQ(device_->framesStarted(), 3u);
}

TEST_F(SimDeviceTest, UnplugFailsPendingReadsAndOldHandlesUntilReplug) {
    // Keeps the stream stopped, so the read below is still pending when the device goes.
    writeReg(kRegRun, 0);
    usb::SyncEvent done;
    std::vector<uint8_t> buf(1024);
    usb::BulkRead r;
    r.buffer = buf.data();
    r.length = 1024;
    r.event = &done;
    ASSERT_EQ(handle_->submitBulkIn(0x81, r), usb::kOk);
    device_->unplug();
    ASSERT_TRUE(done.wait(0));
    // A pending read ends with a different error after an unplug than after an abort, so a host
    // can tell the two apart.
    EXPECT_EQ(r.error, usb::kErrDeviceFailure);
    EXPECT_TRUE(handle_->removed());
    EXPECT_EQ(out(0x87, 0, 0), usb::kErrDeviceFailure);
    std::unique_ptr<usb::UsbDevice> again;
    EXPECT_EQ(backend_->open(device_->busPath(), false, again), usb::kErrNotFound);

    device_->replug();
    // Replugging does not revive a handle from before the unplug; the host has to open the device
    // again.
    EXPECT_TRUE(handle_->removed());
    ASSERT_EQ(backend_->open(device_->busPath(), false, again), usb::kOk);
    EXPECT_FALSE(again->removed());
}

}  // namespace
}  // namespace sim
