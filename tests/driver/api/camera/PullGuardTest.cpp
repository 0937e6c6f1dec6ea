// PullGuardTest.cpp - tests of the pull wait and guard: wake-ups, lost signals, closing.
#include "driver/api/camera/PullGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(PullWait, EmptyQueueAnswersPendingAtOnceOrTimeoutAfterTheWait) {
    PullSignal signal;
    int attempts = 0;
    const PullAttempt empty = [&](bool) {
        ++attempts;
        return E_PENDING;
    };
    EXPECT_EQ(PullWithWait(empty, 0, "pull_image", signal), E_PENDING);
    EXPECT_EQ(attempts, 1);
    attempts = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PullWithWait(empty, 100, "pull_image", signal), RPC_E_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // Nothing signalled: the wait sleeps instead of polling.
    EXPECT_LE(attempts, 2);
}

// A frame queued and a stop both wake the waiting pull at once, however long it meant to wait.
TEST(PullWait, SignalsWakeTheWaitingPull) {
    struct Case {
        HRESULT answer;  // what the attempt answers once signalled
    };
    for (const Case c : {Case{S_OK}, Case{E_UNEXPECTED}}) {
        PullSignal signal;
        std::atomic<bool> ready{false};
        int attempts = 0;
        const PullAttempt later = [&](bool report) {
            EXPECT_FALSE(report);
            ++attempts;
            return ready ? c.answer : E_PENDING;
        };
        std::thread queue([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ready = true;
            signal.Notify();
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PullWithWait(later, 10000, "pull_image", signal), c.answer);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_LE(attempts, 3);
        queue.join();
    }
}

// A signal between the attempt and the wait is not lost: the wait sees the count has moved.
TEST(PullWait, SignalBeforeTheWaitIsNotLost) {
    PullSignal signal;
    bool queued = false;
    const PullAttempt queueing = [&](bool) {
        if (queued) return S_OK;
        queued = true;
        signal.Notify();
        return E_PENDING;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PullWithWait(queueing, 10000, "pull_image", signal), S_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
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
    // Once closing has begun new pulls are refused; until then one that got in simply leaves again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (guard.Enter() && std::chrono::steady_clock::now() < deadline) {
        guard.Leave();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(guard.Enter());
    EXPECT_FALSE(closed);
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
