#include "driver/api/camera/PullGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(PullWait, EmptyQueueAnswersPendingAtOnceOrTimeoutAfterTheWait) {
    int attempts = 0;
    const PullAttempt empty = [&](bool) {
        ++attempts;
        return E_PENDING;
    };
    EXPECT_EQ(PullWithWait(empty, 0, "pull_image"), E_PENDING);
    EXPECT_EQ(attempts, 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PullWithWait(empty, 100, "pull_image"), RPC_E_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_GT(attempts, 2);
}

TEST(PullWait, AFrameArrivingDuringTheWaitIsTaken) {
    int attempts = 0;
    const PullAttempt later = [&](bool report) {
        EXPECT_FALSE(report);
        return ++attempts < 3 ? E_PENDING : S_OK;
    };
    EXPECT_EQ(PullWithWait(later, 1000, "pull_image"), S_OK);
    EXPECT_EQ(attempts, 3);
    const PullAttempt failing = [](bool) { return E_UNEXPECTED; };
    EXPECT_EQ(PullWithWait(failing, 1000, "pull_image"), E_UNEXPECTED);
}

TEST(PullGuard, CloseWaitsForRunningPullsAndRefusesNewOnes) {
    PullGuard guard;
    ASSERT_TRUE(guard.Enter());
    ASSERT_TRUE(guard.Enter());
    std::atomic<bool> closed{false};
    std::thread closer([&] {
        guard.Close();
        closed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(guard.Enter());
    guard.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(closed);
    guard.Leave();
    closer.join();
    EXPECT_TRUE(closed);
    guard.Reset();
    EXPECT_TRUE(guard.Enter());
    guard.Leave();
}

}  // namespace
