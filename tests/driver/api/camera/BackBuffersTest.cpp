// BackBuffersTest.cpp - tests of the pull queues: frame order, overflow, real-time mode, stop, stills.
#include "driver/api/camera/BackBuffers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "driver/api/camera/FrontBufferPool.h"
#include "driver/core/ModelInfo.h"

namespace {

class BackBuffersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model_.res[0] = {16, 8};
        model_.frameBytes = 16 * 8 + 8192;
        pool_.SetPoolModel(&model_);
        pool_.frontEnd = 4;
        pool_.init_frontbuffer(0, 0, 0, true);
    }

    BackEntryPtr Filled(uint32_t sequence, FrontBuffer* front = nullptr) {
        BackEntryPtr e = back_.TakeFree();
        EXPECT_NE(e, nullptr);
        e->info.sequence = sequence;
        e->front = front;
        return e;
    }

    ModelInfo model_{};
    FrontBufferImpl pool_;
    BackBuffers back_{pool_};
};

TEST_F(BackBuffersTest, LiveFramesComeOutOldestFirstAndSlotsReturn) {
    back_.init_backbuffer(3, 256);
    EXPECT_EQ(back_.FreeCount(), 3u);
    for (uint32_t s = 1; s <= 3; ++s)
        back_.QueueLive(Filled(s), false);
    FrameInfo peeked{};
    ASSERT_TRUE(back_.PeekLive(&peeked));
    EXPECT_EQ(peeked.sequence, 1u);
    EXPECT_EQ(back_.LiveCount(), 3u);
    for (uint32_t s = 1; s <= 3; ++s) {
        BackEntryPtr e = back_.TakeLive();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->info.sequence, s);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(e->data) % 256, 0u);
        back_.Return(std::move(e));
    }
    EXPECT_EQ(back_.TakeLive(), nullptr);
    EXPECT_FALSE(back_.PeekLive(nullptr));
    EXPECT_EQ(back_.FreeCount(), 3u);
}

// One pull's buffer is offered at a time; it gives way to a frame queued meanwhile, is claimed only over an
// empty queue and only where it fits, and a pull that gives up while its frame is being made gets that frame.
TEST_F(BackBuffersTest, AnOfferedTargetKeepsTheFramesInOrder) {
    using std::chrono::microseconds;
    back_.init_backbuffer(2, 64);
    uint8_t buffers[2][64] = {};
    PullTarget target{buffers[0], 0, 24, 0}, other{buffers[1], 0, 24, 0};
    const auto any = [](const PullTarget&) { return true; };
    BackEntryPtr entry;
    EXPECT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kWaiting);
    EXPECT_EQ(back_.TakeLiveOrOffer(other, entry), LiveTake::kWaiting);
    EXPECT_FALSE(back_.WithdrawTarget(other));  // never offered: one target at a time
    back_.QueueLive(Filled(1), false);
    // The next frame may not pass the queued one.
    EXPECT_EQ(back_.ClaimTarget(any, microseconds(0), microseconds(0)), nullptr);
    ASSERT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kEntry);
    EXPECT_EQ(entry->info.sequence, 1u);
    back_.Return(std::move(entry));
    EXPECT_FALSE(back_.WithdrawTarget(target));  // taken back with the frame
    EXPECT_EQ(back_.ClaimTarget(any, microseconds(0), microseconds(0)), nullptr);

    EXPECT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kWaiting);
    EXPECT_EQ(
        back_.ClaimTarget([](const PullTarget& t) { return t.bits == 32; }, microseconds(0), microseconds(0)),
        nullptr);
    ASSERT_EQ(back_.ClaimTarget(any, microseconds(0), microseconds(0)), &target);
    EXPECT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kWaiting);
    std::thread pipeline([&] {
        FrameInfo info{};
        info.sequence = 2;
        back_.FillTarget(info);
    });
    EXPECT_TRUE(back_.WithdrawTarget(target));
    pipeline.join();
    EXPECT_EQ(target.info.sequence, 2u);

    // The pipeline that expects the pull back waits for its offer.
    std::thread pull([&] { back_.TakeLiveOrOffer(other, entry); });
    EXPECT_EQ(back_.ClaimTarget(any, std::chrono::seconds(30), microseconds(0)), &other);
    pull.join();
    back_.FillTarget(FrameInfo{});
    EXPECT_EQ(back_.TakeLiveOrOffer(other, entry), LiveTake::kFilled);
}

// A pull inside its call with a queued frame to copy out first (even over its offer) offers again after the
// copy: the pipeline waits for that offer instead of making the next frame ahead for it to copy too, and
// stops waiting once the pull leaves without offering.
TEST_F(BackBuffersTest, ThePipelineWaitsForAPullCopyingAQueuedFrameOut) {
    using std::chrono::microseconds;
    const auto any = [](const PullTarget&) { return true; };
    const auto longWait = std::chrono::seconds(30);
    back_.init_backbuffer(2, 64);
    uint8_t buffer[64] = {};
    PullTarget target{buffer, 0, 24, 0};
    BackEntryPtr entry;
    back_.PullBegins();
    ASSERT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kWaiting);
    back_.QueueLive(Filled(1), false);
    PullTarget* claimed = nullptr;
    std::thread pipeline([&] { claimed = back_.ClaimTarget(any, microseconds(0), longWait); });
    ASSERT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kEntry);
    EXPECT_EQ(entry->info.sequence, 1u);
    back_.Return(std::move(entry));
    EXPECT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kWaiting);
    pipeline.join();
    EXPECT_EQ(claimed, &target);
    back_.FillTarget(FrameInfo{});
    EXPECT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kFilled);

    back_.QueueLive(Filled(2), false);
    const auto start = std::chrono::steady_clock::now();
    std::thread waiting([&] { claimed = back_.ClaimTarget(any, microseconds(0), longWait); });
    ASSERT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kEntry);
    back_.Return(std::move(entry));
    back_.PullEnds();
    waiting.join();
    EXPECT_EQ(claimed, nullptr);
    // Far below the long wait: the leave ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, longWait / 2);

    // Buffers that do not fit are not waited for, not even just after their pull left.
    back_.PullBegins();
    ASSERT_EQ(back_.TakeLiveOrOffer(target, entry), LiveTake::kWaiting);
    back_.QueueLive(Filled(3), false);
    back_.PullEnds();
    const auto none = [](const PullTarget&) { return false; };
    const auto again = std::chrono::steady_clock::now();
    EXPECT_EQ(back_.ClaimTarget(none, longWait, longWait), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - again, longWait / 2);
}

TEST_F(BackBuffersTest, OverflowCountsOncePerRunOfMisses) {
    back_.init_backbuffer(1, 64);
    BackEntryPtr only = back_.TakeFree();
    EXPECT_EQ(back_.TakeFree(), nullptr);
    EXPECT_EQ(back_.TakeFree(), nullptr);
    EXPECT_EQ(back_.backOverflows, 1u);
    back_.QueueLive(std::move(only), false);
    back_.Return(back_.TakeLive());
    BackEntryPtr again = back_.TakeFree();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(back_.TakeFree(), nullptr);
    EXPECT_EQ(back_.backOverflows, 2u);
}

TEST_F(BackBuffersTest, RealTimeReplacesWaitingFramesAndFreesTheirFrontBuffers) {
    back_.init_backbuffer(3, 0);
    FrontBuffer* a = pool_.TakeFree();
    FrontBuffer* b = pool_.TakeFree();
    FrontBuffer* c = pool_.TakeFree();
    const uint32_t freeBefore = pool_.freeCount;
    back_.QueueLive(Filled(1, a), false);
    back_.QueueLive(Filled(2, b), false);
    EXPECT_EQ(back_.QueueLive(Filled(3, c), true), 2u);
    EXPECT_EQ(pool_.freeCount, freeBefore + 2);
    BackEntryPtr newest = back_.TakeLive();
    EXPECT_EQ(newest->info.sequence, 3u);
    EXPECT_EQ(newest->front, c);
    back_.Return(std::move(newest));
    EXPECT_EQ(pool_.freeCount, freeBefore + 3);
}

TEST_F(BackBuffersTest, StopReturnsQueuedFramesAndEndsStills) {
    back_.init_backbuffer(2, 0);
    FrontBuffer* live = pool_.TakeFree();
    FrontBuffer* rawStill = pool_.TakeFree();
    const uint32_t freeBefore = pool_.freeCount;
    back_.QueueLive(Filled(1, live), false);
    auto n = std::make_unique<BackEntry>();
    n->kind = BackEntry::kLiveRaw;
    n->front = rawStill;
    back_.QueueStill(std::move(n));
    auto s = std::make_unique<BackEntry>();
    s->kind = BackEntry::kStill;
    s->storage = back_.TakeStillBuffer(128);
    s->data = s->storage.data();
    back_.QueueStill(std::move(s));
    ASSERT_TRUE(back_.PeekStill(nullptr));

    back_.reset_backbuffer(2);
    EXPECT_EQ(pool_.freeCount, freeBefore + 2);
    EXPECT_EQ(back_.LiveCount(), 0u);
    EXPECT_FALSE(back_.PeekStill(nullptr));
    EXPECT_EQ(back_.FreeCount(), 2u);
}

TEST_F(BackBuffersTest, PulledStillBuffersAreReused) {
    auto s = std::make_unique<BackEntry>();
    s->kind = BackEntry::kStill;
    s->storage = back_.TakeStillBuffer(128);
    uint8_t* first = s->storage.data();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], 0);
    back_.QueueStill(std::move(s));
    back_.Return(back_.TakeStill());
    AlignedBuffer again = back_.TakeStillBuffer(128);
    EXPECT_EQ(again.data(), first);
}

}  // namespace
