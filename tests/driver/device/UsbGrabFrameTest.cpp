// UsbGrabFrameTest.cpp - tests of the bulk frame read: blocks, short packets, time-outs and aborts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "UsbTestDevice.h"
#include "platform/usb/UsbError.h"
#include "sim/RampFrameSource.h"

namespace {

using Clock = std::chrono::steady_clock;

// A ZG410 on the simulator sending 8-bit frames of 4 × 1007 samples: with the 68-byte trailer
// exactly 4096 bytes, four blocks of 1024.
class UsbGrabFrameTest : public ::testing::Test {
  protected:
    static constexpr uint32_t kFrame = 4096;
    static constexpr uint32_t kBlock = 1024;
    static constexpr uint32_t kWidth = 4;
    static constexpr uint32_t kHeight = 1007;
    static constexpr uint32_t kSamples = kWidth * kHeight;

    void SetUp() override {
        dev_.blockSize = kBlock;
        ASSERT_EQ(dev_.bOpenUSB(true), S_OK);
        ASSERT_EQ(dev_.WriteRegister(0x0800, 1), S_OK);
        ASSERT_EQ(dev_.WriteRegister(0x0900, kHeight), S_OK);
        ASSERT_EQ(dev_.WriteRegister(0x0200, 0), S_OK);
    }

    void Stream() { ASSERT_EQ(dev_.WriteRegister(0x0100, 0xFFFF), S_OK); }

    uint32_t Sequence() const {
        return frame_[kFrame - 20] | frame_[kFrame - 19] << 8 | frame_[kFrame - 18] << 16 |
               frame_[kFrame - 17] << 24;
    }

    SimulatedUsb sim_{0x14C8};
    UsbTestDevice dev_{sim_.model, sim_.path};
    std::vector<uint8_t> frame_ = std::vector<uint8_t>(kFrame);
};

// Every whole block is read straight into its place in the frame, with no copy after it.
TEST_F(UsbGrabFrameTest, WholeBlockFrameTakesOneMoreEmptyRead) {
    Stream();
    sim_.device->clearJournal();
    ASSERT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 1);
    auto reads = sim_.device->bulkReads();
    ASSERT_EQ(reads.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reads[i].returned, kBlock);
        EXPECT_EQ(reads[i].buffer, frame_.data() + i * kBlock) << i;
    }
    EXPECT_EQ(reads[4].returned, 0u);
    EXPECT_EQ(frame_[9], sim::RampFrameSource::sample(1, 2, 0, false));
    EXPECT_EQ(Sequence(), 0u);
    EXPECT_EQ(dev_.packetCount, 4u);

    ASSERT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 1);
    EXPECT_EQ(Sequence(), 1u);
}

TEST_F(UsbGrabFrameTest, FrameWithARemainderEndsInAShortBlock) {
    ASSERT_EQ(dev_.WriteRegister(0x0900, 1000), S_OK);  // 4068 bytes: three blocks and 996
    Stream();
    sim_.device->clearJournal();
    ASSERT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, 4068, 1000), 1);
    auto reads = sim_.device->bulkReads();
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[3].returned, 996u);
    // The short block is read into a slot's buffer, as a whole block would not fit the frame, but the
    // simulator leaves its bytes in the frame buffer the grab lent, where they belong.
    EXPECT_EQ(reads[3].buffer, frame_.data() + 3 * kBlock);
    EXPECT_EQ(frame_[3100], sim::RampFrameSource::sample(0, 775, 0, false));
}

TEST_F(UsbGrabFrameTest, ShortBlockRestartsOnceThenGivesUp) {
    Stream();
    sim_.device->injectShortBlocks(1);
    ASSERT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 1);
    EXPECT_EQ(dev_.retryCount, 1u);
    EXPECT_EQ(dev_.badPacketCount, 1u);
    EXPECT_EQ(Sequence(), 1u);  // the frame after the broken one
    // Its blocks read before the restart were moved down to their places: every sample is that frame's.
    for (uint32_t i = 0; i < kSamples; ++i)
        ASSERT_EQ(frame_[i], sim::RampFrameSource::sample(i % kWidth, i / kWidth, 1, false)) << i;

    LogCapture log(LOG_ERROR);
    sim_.device->injectShortBlocks(2);
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 0);
    EXPECT_EQ(dev_.retryCount, 2u);
    EXPECT_NE(log.Text().find("UsbGrabFrame: retry give up, 1 >= 1"), std::string::npos);

    // The stream resynchronises on the next frame.
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 1);
}

TEST_F(UsbGrabFrameTest, SilentDeviceEndsAtTheNoPacketTimeOut) {
    Stream();
    sim_.device->setSilent(true);
    dev_.noPacketTimeout = 50;
    auto start = Clock::now();
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), -3);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(600));

    // In trigger mode the no-packet time-out does not apply: the call's own time-out ends it.
    dev_.state[5] = 1;
    start = Clock::now();
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 150), 0);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));

    sim_.device->setSilent(false);
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 1);
}

TEST_F(UsbGrabFrameTest, AbortEventEndsTheWaitWithNoFrame) {
    sim_.device->setSilent(true);
    Stream();
    usb::SyncEvent abort;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        abort.set();
    });
    const auto start = Clock::now();
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), &abort, kFrame, 10000), 0);
    stopper.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
}

TEST_F(UsbGrabFrameTest, TransferErrorsRecoverOrReportTheRemovedDevice) {
    Stream();
    dev_.retryBudget = 2;
    sim_.device->injectReadErrors(1, usb::kErrAborted);
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 0);
    EXPECT_EQ(dev_.retryBudget, 2);

    sim_.device->injectReadErrors(1, usb::kErrTimeout);
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 0);
    EXPECT_EQ(dev_.retryBudget, 1);
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 1000), 1);
    EXPECT_EQ(dev_.retryBudget, 5);

    sim_.device->setSilent(true);
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sim_.device->unplug();
    });
    EXPECT_EQ(dev_.UsbGrabFrame(frame_.data(), nullptr, kFrame, 5000), -2);
    unplug.join();
}

TEST_F(UsbGrabFrameTest, PauseAndFlushCommands) {
    sim_.device->clearJournal();
    EXPECT_EQ(dev_.bPause(1), S_OK);
    EXPECT_EQ(dev_.bFlush(), S_OK);
    auto reqs = sim_.device->requests();
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[0].request, 0x89);
    EXPECT_EQ(reqs[0].value, 1);
    EXPECT_EQ(reqs[2].request, 0x2A);
    EXPECT_EQ(sim_.device->reg(0xB200), 0);
}

}  // namespace
