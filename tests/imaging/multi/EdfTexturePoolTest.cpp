// EdfTexturePoolTest.cpp - the live result pool: pictures turned upright, surplus pictures dropped, one
// ready entry retired a pump, the newest kept, its upload traces, and uploads from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "imaging/multi/stacking/DebugTrace.h"
#include "imaging/multi/stacking/LiveTexturePool.h"

namespace {

constexpr int kPoolWidth = 6, kPoolHeight = 4;

// A 32-bit bottom-up picture whose stored row y holds blue = level, green = y, red = 200.
std::vector<uint8_t> PoolPicture(uint8_t level) {
    std::vector<uint8_t> p(size_t(kPoolWidth) * kPoolHeight * 4);
    for (int y = 0; y < kPoolHeight; ++y)
        for (int x = 0; x < kPoolWidth; ++x) {
            uint8_t* px = p.data() + (size_t(y) * kPoolWidth + x) * 4;
            px[0] = level;
            px[1] = uint8_t(y);
            px[2] = 200;
            px[3] = 0;
        }
    return p;
}

// The blue level of the picture to draw now, -1 for none.
int FrontLevel(LiveTexturePool& pool) {
    LiveTexturePool::Entry* front = pool.Front();
    return front ? front->picture.GetBlue(0, 0) : -1;
}

// The drawn picture is the upload upright, in red, green, blue.
TEST(EdfTexturePool, TurnsThePictureUpright) {
    LiveTexturePool pool;
    pool.Create(kPoolWidth, kPoolHeight);
    EXPECT_EQ(pool.Front(), nullptr);
    pool.Upload(PoolPicture(7).data());
    pool.Pump();
    LiveTexturePool::Entry* front = pool.Front();
    ASSERT_NE(front, nullptr);
    for (int y = 0; y < kPoolHeight; ++y) {
        EXPECT_EQ(front->picture.GetGreen(kPoolWidth - 1, y), kPoolHeight - 1 - y) << y;
        EXPECT_EQ(front->picture.GetRed(0, y), 200);
        EXPECT_EQ(front->picture.GetBlue(3, y), 7);
    }
    pool.Destroy();
}

// Six pictures between two draws: four are kept, the rest dropped; each pump retires only the oldest ready
// one, so the next oldest is drawn, and the newest stays once it is the only one.
TEST(EdfTexturePool, DropsSurplusAndRetiresOneReadyEntryAPump) {
    LiveTexturePool pool;
    pool.Create(kPoolWidth, kPoolHeight);
    for (uint8_t level = 1; level <= 6; ++level)
        pool.Upload(PoolPicture(level).data());
    EXPECT_EQ(pool.UploadCount(), 4u);
    pool.Pump();
    EXPECT_EQ(pool.ReadyCount(), 3u);
    EXPECT_EQ(FrontLevel(pool), 2);
    pool.Drawn(*pool.Front());
    pool.Pump();
    EXPECT_EQ(FrontLevel(pool), 3);
    pool.Pump();
    pool.Pump();
    EXPECT_EQ(FrontLevel(pool), 4);
    EXPECT_EQ(pool.ReadyCount(), 1u);
    pool.Pump();
    EXPECT_EQ(FrontLevel(pool), 4) << "the last picture stays";
    // The retired entries are free again: three more pictures are taken.
    for (uint8_t level = 7; level <= 10; ++level)
        pool.Upload(PoolPicture(level).data());
    EXPECT_EQ(pool.UploadCount(), 7u);
    pool.Pump();
    EXPECT_LE(pool.ReadyCount(), size_t(LiveTexturePool::kEntries));
    EXPECT_EQ(FrontLevel(pool), 7);
    pool.Destroy();
}

// Log level 1 traces the mean upload time once every hundred uploads, level 2 every upload; a trace longer
// than the line holds is cut.
TEST(EdfTexturePool, TracesUploadsAndCutsLongTraces) {
    for (int level : {1, 2}) {
        LiveTexturePool pool;
        pool.Create(kPoolWidth, kPoolHeight);
        pool.SetLogLevel(level);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 100; ++i) {
            pool.Upload(PoolPicture(uint8_t(i)).data());
            pool.Pump();
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pool.UploadCount(), 100u);
        size_t lines = 0;
        for (size_t at = log.find("#:upload: "); at != std::string::npos; at = log.find("#:upload: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, level == 1 ? 1u : 100u) << level;
        EXPECT_NE(log.find(", total = 100\n"), std::string::npos) << log;
        pool.Destroy();
    }
    testing::internal::CaptureStderr();
    DebugTrace("%s", std::string(2000, 'x').c_str());
    const std::string cut = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cut, "#:" + std::string(1021, 'x'));
}

// Pictures arriving from another thread while the drawing side pumps and draws.
TEST(EdfTexturePool, TakesUploadsFromAnotherThreadWhileItPumps) {
    LiveTexturePool pool;
    pool.Create(kPoolWidth, kPoolHeight);
    const std::vector<uint8_t> picture = PoolPicture(9);
    std::atomic<bool> done{false};
    std::thread arriving([&] {
        for (int i = 0; i < 2000; ++i)
            pool.Upload(picture.data());
        done.store(true);
    });
    while (!done.load()) {
        pool.Pump();
        if (LiveTexturePool::Entry* front = pool.Front()) {
            EXPECT_EQ(front->picture.GetBlue(0, 0), 9);
            pool.Drawn(*front);
        }
    }
    arriving.join();
    pool.Pump();
    EXPECT_GE(pool.UploadCount(), 1u);
    EXPECT_LE(pool.ReadyCount(), size_t(LiveTexturePool::kEntries));
    pool.Destroy();
}

}  // namespace
