// The frame-callback latch: a stop waits for the callback inside, refuses new ones meanwhile, and
// opens again once drained, so later frames (triggered frames to be saved) are handled again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "capture/FrameCallbackLatch.h"

namespace {

bool WaitUntilLatch(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

TEST(FrameCallbackLatch, StopWaitsForTheCallbackInsideAndThenOpensAgain) {
    FrameCallbackLatch latch;
    std::atomic<bool> inside{false}, release{false}, stopped{false};
    std::thread callback([&] {
        FrameCallbackGuard guard(latch);
        ASSERT_TRUE(guard.Entered());
        inside.store(true);
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(WaitUntilLatch([&] { return inside.load(); }));
    std::thread stopper([&] {
        latch.StopAndDrain();
        stopped.store(true);
    });
    ASSERT_TRUE(WaitUntilLatch([&] { return latch.StopRequested(); }));
    // While the stop waits, a new callback does not enter, and the stop is still waiting.
    EXPECT_FALSE(FrameCallbackGuard(latch).Entered());
    EXPECT_FALSE(stopped.load());
    release.store(true);
    callback.join();
    stopper.join();
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(latch.StopRequested());
    EXPECT_TRUE(FrameCallbackGuard(latch).Entered());
    // A stop with nobody inside returns at once.
    latch.StopAndDrain();
    EXPECT_TRUE(FrameCallbackGuard(latch).Entered());
}

}  // namespace
