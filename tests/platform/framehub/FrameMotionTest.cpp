// The engine's motion data: the cells of a frame that changed against the frame before, and the notice the
// engine queues for it, one at a time until the view hands it back through framehub_moti_dx.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FrameMotion.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/LiveSession.h"

namespace {

constexpr int kMotionWidth = 128, kMotionHeight = 96, kMotionStride = kMotionWidth * 3;

std::vector<uint8_t> MotionGreyFrame(uint8_t level) {
    return std::vector<uint8_t>(size_t{kMotionStride} * kMotionHeight, level);
}

// Paints the pixels of cell (column, row) of the 8 x 8 grid.
void PaintMotionCell(std::vector<uint8_t>& frame, int column, int row, uint8_t level) {
    const int cellWidth = kMotionWidth / FrameMotion::kCells,
              cellHeight = kMotionHeight / FrameMotion::kCells;
    for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
        for (int x = column * cellWidth * 3; x < (column + 1) * cellWidth * 3; ++x)
            frame[size_t(y) * kMotionStride + x] = level;
}

uint64_t MeasureMotion(FrameMotion& motion, const std::vector<uint8_t>& frame) {
    return motion.Measure(frame.data(), kMotionWidth, kMotionHeight, kMotionStride);
}

}  // namespace

// A changed cell gives its bit; flicker, a single changed pixel, the first frame and a new size give none.
TEST(FrameMotion, MarksTheCellsThatChanged) {
    FrameMotion motion;
    std::vector<uint8_t> frame = MotionGreyFrame(100);
    EXPECT_EQ(MeasureMotion(motion, frame), 0u);
    PaintMotionCell(frame, 3, 2, 200);
    EXPECT_EQ(MeasureMotion(motion, frame), uint64_t{1} << (2 * 8 + 3));
    EXPECT_EQ(MeasureMotion(motion, frame), 0u);
    std::vector<uint8_t> flicker = frame;
    for (uint8_t& v : flicker)
        v = static_cast<uint8_t>(v + 20);
    EXPECT_EQ(MeasureMotion(motion, flicker), 0u);
    // The pixel of the first sample point of cell (0, 0), made white: one noisy point.
    std::vector<uint8_t> speck = flicker;
    const size_t at = size_t{kMotionStride} * (kMotionHeight / 128) + 3 * (kMotionWidth / 128);
    speck[at] = speck[at + 1] = speck[at + 2] = 255;
    EXPECT_EQ(MeasureMotion(motion, speck), 0u);
    std::vector<uint8_t> smaller = MotionGreyFrame(0);
    EXPECT_EQ(motion.Measure(smaller.data(), kMotionWidth / 2, kMotionHeight, kMotionStride), 0u);
    EXPECT_EQ(motion.Measure(nullptr, kMotionWidth, kMotionHeight, kMotionStride), 0u);
}

namespace {

std::atomic<int> motionMessages{0};

void CountMotionMessages(void*, uint32_t message, intptr_t wParam, intptr_t) {
    if (message == 2124 && wParam == 2) ++motionMessages;
}

bool WaitForMotion(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

// The engine's own sam device draws a moving mark: its motion is posted once, handed back as a mask of
// moved cells, and only then posted again.
TEST(FrameMotion, OneNoticeUntilTheViewTakesTheMotion) {
    setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
    ResetSimulatedEngineDevices();
    CaptureEngineInit record{};
    record.company = u"Calvexa";
    record.application = u"Vireon";
    record.driverLibrary = u"none.dll";
    record.msgFrameEvent = 2124;
    ASSERT_EQ(framehub_init(&record), 0);
    framehub_put_post(&CountMotionMessages);
    const FramehubSource source{u"engine:sam", u"engine", 3, 3, nullptr};
    FramehubHandle h = framehub_device(nullptr, nullptr, 0, &source);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(framehub_start(h, 2, 2, 0), 0);
    EXPECT_TRUE(WaitForMotion([] { return motionMessages.load() == 1; }));
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(h, &info));
    const uint64_t framesThen = info.framesReceived;
    EXPECT_TRUE(
        WaitForMotion([&] { return framehub_info(h, &info) && info.framesReceived >= framesThen + 5; }));
    EXPECT_EQ(motionMessages.load(), 1);
    EXPECT_EQ(info.motionNotices, 1u);
    EXPECT_EQ(framehub_moti_dx(h, 1, 0), 0);
    EXPECT_NE(framehub_moti_dx(h, 2, 0), 0);
    EXPECT_TRUE(WaitForMotion([] { return motionMessages.load() == 2; }));
    EXPECT_EQ(framehub_moti_dx(nullptr, 2, 0), 0);
    framehub_free(h);
    framehub_put_post(nullptr);
    framehub_fini();
    unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
}
