// FrontBufferPoolTest.cpp - tests of the front-buffer pool: entry sizes, allocation, reuse order.
#include "driver/api/camera/FrontBufferPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "driver/core/ModelInfo.h"

namespace {

// A small camera: resolution 0 is 64 x 48, resolution 1 is 32 x 24, one byte per sample plus the trailer.
ModelInfo SmallModel() {
    ModelInfo m{};
    m.res[0] = {64, 48};
    m.res[1] = {32, 24};
    m.previewCount = 2;
    m.frameBytes = 64 * 48 + 8192;
    return m;
}

std::vector<FrontBuffer*> TakeAll(FrontBufferImpl& pool) {
    std::vector<FrontBuffer*> taken;
    while (FrontBuffer* e = pool.TakeFree())
        taken.push_back(e);
    return taken;
}

TEST(FrontBufferPool, EntrySizeFollowsModelAndResolution) {
    ModelInfo m = SmallModel();
    EXPECT_EQ(FrontEntrySize(m, 0, 0), 64u * 48 + 8192);
    // A smaller resolution of a one-byte buffer model needs only its own frame.
    EXPECT_EQ(FrontEntrySize(m, 1, 0), 32u * 24 + 8192);
    // Two-byte models whose buffer is sized for two bytes per sample take the format's bytes.
    m.flag = ModelFlag::kRaw12;
    m.frameBytes = 2 * 64 * 48 + 0x4000;
    EXPECT_EQ(FrontEntrySize(m, 1, 1), (32u * 24 + 8192) * 2);
    EXPECT_EQ(FrontEntrySize(m, 1, 0), 32u * 24 + 8192);
    // Any other buffer size is taken as it is.
    m.frameBytes = 12345;
    EXPECT_EQ(FrontEntrySize(m, 1, 1), 12345u);
}

TEST(FrontBufferPool, InitAllocatesAlignedEntriesAndRawOutputAddsBackBuffers) {
    const ModelInfo m = SmallModel();
    FrontBufferImpl pool;
    pool.SetPoolModel(&m);
    pool.frontEnd = 4;
    pool.backEnd = 3;
    pool.init_frontbuffer(0, 0, 1, false);
    EXPECT_EQ(pool.num, 5);
    EXPECT_EQ(pool.freeCount, 5u);
    for (FrontBuffer* e : TakeAll(pool)) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(e->data) % 256, 0u);
        EXPECT_EQ(e->data, e->buffer);
        EXPECT_EQ(e->size, 64u * 48 + 8192);
        EXPECT_EQ(e->pixelFormat, FrontBuffer::kNoFrame);
    }
    pool.fini_frontbuffer();
    EXPECT_EQ(pool.num, 0);
    EXPECT_EQ(pool.freeCount, 0u);
    EXPECT_EQ(pool.TakeFree(), nullptr);

    pool.init_frontbuffer(0, 0, 0, true);
    EXPECT_EQ(pool.num, 7);
    // The entry array bounds a request beyond it.
    pool.frontEnd = 1024;
    pool.backEnd = 1024;
    pool.init_frontbuffer(1, 0, 5, true);
    EXPECT_EQ(pool.num, static_cast<int32_t>(FrontBufferImpl::kMaxEntries));
    EXPECT_EQ(pool.freeCount, FrontBufferImpl::kMaxEntries);
}

TEST(FrontBufferPool, SmallPoolsReuseFirstInFirstOutLargerOnesLastInFirstOut) {
    const ModelInfo m = SmallModel();
    for (uint32_t frontEnd : {4u, 5u}) {
        FrontBufferImpl pool;
        pool.SetPoolModel(&m);
        pool.frontEnd = frontEnd;
        pool.init_frontbuffer(1, 0, 0, false);
        std::vector<FrontBuffer*> all = TakeAll(pool);
        ASSERT_EQ(all.size(), frontEnd);
        pool.ReleaseFront(all[0]);
        pool.ReleaseFront(all[1]);
        EXPECT_EQ(pool.TakeFree(), frontEnd <= 4 ? all[0] : all[1]) << frontEnd;
        // A frame that could not be read goes to the head whatever the pool size.
        pool.ReleaseFrontFirst(all[2]);
        EXPECT_EQ(pool.TakeFree(), all[2]);
    }
}

TEST(FrontBufferPool, TakeFreeOfAGivenEntryOnlyFromTheFreeList) {
    const ModelInfo m = SmallModel();
    FrontBufferImpl pool;
    pool.SetPoolModel(&m);
    pool.frontEnd = 3;
    pool.init_frontbuffer(1, 0, 0, false);
    FrontBuffer* first = pool.TakeFree();
    FrontBuffer* second = pool.TakeFree();
    pool.overflowReported = true;
    EXPECT_EQ(pool.TakeFree(first), nullptr);  // not free
    EXPECT_TRUE(pool.overflowReported);
    pool.ReleaseFront(first);
    EXPECT_EQ(pool.TakeFree(first), first);
    EXPECT_FALSE(pool.overflowReported);
    EXPECT_EQ(pool.freeCount, 1u);
    pool.PushFront(second, false);
    EXPECT_EQ(pool.TakeFree(second), nullptr);  // queued, not free
}

TEST(FrontBufferPool, ReadyFramesInOrderNewestAndDropping) {
    const ModelInfo m = SmallModel();
    FrontBufferImpl pool;
    pool.SetPoolModel(&m);
    pool.frontEnd = 4;
    pool.init_frontbuffer(1, 0, 0, false);
    std::vector<FrontBuffer*> all = TakeAll(pool);
    for (int i = 0; i < 3; ++i)
        pool.PushFront(all[i], false);
    EXPECT_TRUE(pool.frameReady.isSet());
    EXPECT_EQ(pool.offered, 3);
    EXPECT_EQ(pool.PopReady(), all[0]);
    EXPECT_EQ(pool.PopNewest(), all[2]);
    EXPECT_EQ(pool.ReadyCount(), 0u);
    EXPECT_EQ(pool.freeCount, 1u);  // all[1] went back
    EXPECT_EQ(pool.PopNewest(), nullptr);

    // Real-time queueing keeps only the latest frame.
    pool.PushFront(all[0], false);
    pool.PushFront(all[3], true);
    EXPECT_EQ(pool.ReadyCount(), 1u);
    EXPECT_EQ(pool.freeCount, 2u);
    pool.RequeueReady(all[2]);
    EXPECT_EQ(pool.PopReady(), all[2]);
    pool.DropReady();
    EXPECT_EQ(pool.ReadyCount(), 0u);
    EXPECT_EQ(pool.freeCount, 3u);
}

}  // namespace
