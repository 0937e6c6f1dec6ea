// BandWorkersTest.cpp - tests of the band workers: worker count, band split, waits, stop.
#include "driver/pipeline/BandWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// With 0 or 1 processors there are no workers and the frame thread does all the work; at the upper
// end the count stops at kMaxWorkers.
TEST(BandWorkersTest, WorkerCountLeavesOneProcessorToTheFrameThread) {
    const struct {
        uint32_t processors;
        uint32_t workers;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {8, 7}, {16, 15}, {64, BandWorkers::kMaxWorkers}};
    for (const auto& c : cases)
        EXPECT_EQ(BandWorkers::CountFor(c.processors), c.workers) << c.processors;
}

// Keeps a byte offset and not a pointer, because the frame it refers to is gone once RunBands
// returns.
struct Band {
    size_t offset;
    uint32_t rows;
    uint32_t index;
};

std::vector<Band> RunBands(BandWorkers& workers, uint32_t rows, size_t pitch) {
    std::vector<uint8_t> frame(rows * pitch);
    std::mutex lock;
    std::vector<Band> bands;
    // The callback runs on several threads at once, hence the lock around the list. It also refers
    // to local variables, so this relies on Dispatch returning only after the last band is done.
    workers.Dispatch(frame.data(), pitch, rows, false,
                     [&](uint8_t* start, uint32_t bandRows, uint32_t index) {
                         std::lock_guard<std::mutex> guard(lock);
                         bands.push_back({static_cast<size_t>(start - frame.data()), bandRows, index});
                     });
    // Bands finish in any order; sorting by index makes the result comparable.
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.index < b.index; });
    return bands;
}

TEST(BandWorkersTest, ThreeWorkersSplitRowsAndFrameThreadKeepsTheRest) {
    BandWorkers workers;
    ASSERT_EQ(workers.Start(3), 3u);
    const size_t pitch = 12;
    const std::vector<Band> bands = RunBands(workers, 1001, pitch);
    ASSERT_EQ(bands.size(), 4u);
    // 1001 rows over three workers and the frame thread give 250 each with 1 left over, which the
    // last band takes. At 12 bytes a row the bands start at 0, 3000, 6000 and 9000.
    const uint32_t expectedRows[] = {250, 250, 250, 251};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[i].index, i);
        EXPECT_EQ(bands[i].rows, expectedRows[i]);
        EXPECT_EQ(bands[i].offset, pitch * 250 * i);
    }
    // The workers are back waiting: a second frame is split the same way.
    EXPECT_EQ(RunBands(workers, 1001, pitch).size(), 4u);
}

TEST(BandWorkersTest, WithoutWorkersTheFrameThreadRunsOneBand) {
    BandWorkers workers;
    // Start was never called, so Dispatch must run the callback itself over all 7 rows.
    const std::vector<Band> bands = RunBands(workers, 7, 4);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].rows, 7u);
    EXPECT_EQ(bands[0].offset, 0u);
}

TEST(BandWorkersTest, StopJoinsWaitingWorkersAndIsIdempotent) {
    BandWorkers workers;
    // Stop must also do no harm before any Start, and twice in a row; after it the same object can
    // be started again.
    workers.Stop();
    ASSERT_EQ(workers.Start(1), 1u);
    EXPECT_TRUE(workers.running());
    workers.Stop();
    EXPECT_FALSE(workers.running());
    EXPECT_EQ(workers.workerCount(), 0u);
    workers.Stop();
    EXPECT_EQ(workers.Start(3), 3u);
}

// Dispatches far apart teach the workers to sleep at once, close ones to spin again: every band of every
// dispatch runs either way.
TEST(BandWorkersTest, WorkersThatLearnedToSleepAtOnceStillRunEveryBand) {
    BandWorkers workers;
    ASSERT_EQ(workers.Start(3), 3u);
    // Three workers and the frame thread make four bands; fewer would mean that a worker missed
    // its wake-up.
    const auto allBands = [&] { return RunBands(workers, 64, 4).size() == 4; };
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(allBands()) << i;
    }
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(allBands()) << i;
}
