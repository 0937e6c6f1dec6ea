// A draw of the live video reads the latest frame without holding the engine back: the engine publishes
// the next frames meanwhile, into other storage, the pixels drawn stay as they were until the draw ends,
// and the view hears of the newer frame once it does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/LiveSession.h"

namespace {

constexpr uint32_t kFrameMessage = 2124;
// Frames the engine publishes during the draw: from the second on, storage handed back would be the one
// drawn.
constexpr uint32_t kFramesDuringDraw = 3;
constexpr auto kFrameWait = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(1);

std::atomic<int> frameNotices{0};

void CountFrameNotice(void*, uint32_t message, intptr_t, intptr_t) {
    if (message == kFrameMessage) ++frameNotices;
}

uint32_t LatestSequence(FramehubHandle h) {
    uint32_t sequence = 0;
    h->ReadLatestFrame([&](const LiveFrame& f) { sequence = f.sequence; });
    return sequence;
}

bool WaitSequence(FramehubHandle h, uint32_t sequence) {
    const auto deadline = std::chrono::steady_clock::now() + kFrameWait;
    while (LatestSequence(h) < sequence) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

}  // namespace

TEST(LiveSessionDraw, FramesPublishedDuringADrawLeaveItsPixelsAndAreAnnouncedWhenItEnds) {
    setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
    ResetSimulatedEngineDevices();
    CaptureEngineInit record{};
    record.company = u"Calvexa";
    record.application = u"Vireon";
    record.driverLibrary = u"none.dll";
    record.msgFrameEvent = kFrameMessage;
    ASSERT_EQ(framehub_init(&record), 0);
    framehub_put_post(&CountFrameNotice);
    const FramehubSource source{u"engine:sam", u"engine", 3, 3, nullptr};
    FramehubHandle h = framehub_device(nullptr, nullptr, 0, &source);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(framehub_start(h, 0, 0, 0), 0);
    ASSERT_TRUE(WaitSequence(h, 2));
    // The view was told of a frame and has drawn none, so it is told of no other until it draws.
    const int noticesBefore = frameNotices.load();
    EXPECT_GE(noticesBefore, 1);

    std::vector<uint8_t> atStart;
    bool published = false, unchanged = false;
    int noticesDuring = 0;
    EXPECT_TRUE(h->DrawLatestFrame([&](const LiveFramePixels& f) {
        atStart.assign(f.pixels, f.pixels + f.size);
        published = WaitSequence(h, f.sequence + kFramesDuringDraw);
        unchanged = std::memcmp(f.pixels, atStart.data(), f.size) == 0;
        noticesDuring = frameNotices.load();
    }));
    EXPECT_TRUE(published);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(noticesDuring, noticesBefore);
    EXPECT_EQ(frameNotices.load(), noticesBefore + 1);
    // The moving mark makes the newer frames differ: storage written during the draw would have shown.
    bool differs = false;
    h->ReadLatestFrame([&](const LiveFrame& f) {
        differs = f.pixels.size() != atStart.size() ||
                  std::memcmp(f.pixels.data(), atStart.data(), atStart.size()) != 0;
    });
    EXPECT_TRUE(differs);
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(h, &info));
    EXPECT_EQ(info.framesDrawn, 1u);

    framehub_free(h);
    framehub_put_post(nullptr);
    framehub_fini();
    unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
}
