// FrameRateTest.cpp - tests of the frame-rate limiter and its history of counts.
#include "driver/api/camera/FrameRate.h"

#include <gtest/gtest.h>

namespace {

// Offers one event at `now` the way the frame path does; true when it passed.
bool Offer(CFrameRate& f, uint32_t now, bool force = false) {
    std::lock_guard<std::mutex> guard(f.lock);
    f.RecordOffered(now);
    const bool pass = f.WindowTest(force, now);
    if (pass) f.RecordAccepted(now);
    return pass;
}

TEST(FrameRate, UnlimitedRatePassesEverything) {
    CFrameRate f;
    for (uint32_t t = 1000; t < 1100; t += 5)
        EXPECT_TRUE(Offer(f, t));
    EXPECT_EQ(f.offered, 20);
    EXPECT_EQ(f.accepted, 20u);
    EXPECT_EQ(f.firstTime, 1000u);
}

TEST(FrameRate, TenPerSecondOfFiftyOffered) {
    CFrameRate f;
    f.SetLimit(10);
    uint32_t passed = 0;
    for (uint32_t t = 1000; t < 3000; t += 20)
        passed += Offer(f, t) ? 1 : 0;
    // Two seconds at 10 per second, plus the first event that finds the history empty.
    EXPECT_GE(passed, 20u);
    EXPECT_LE(passed, 22u);
    EXPECT_EQ(f.offered, 100);
}

TEST(FrameRate, CloseEventsShareOneHistoryRecord) {
    CFrameRate f;
    Offer(f, 1000);
    Offer(f, 1005);
    EXPECT_EQ(f.HistorySize(), 1u);
    Offer(f, 1010);
    EXPECT_EQ(f.HistorySize(), 2u);
}

TEST(FrameRate, HistoryKeepsItsNewest151Records) {
    CFrameRate f;
    for (uint32_t i = 0; i < 400; ++i)
        Offer(f, 1000 + 10 * i);
    EXPECT_EQ(f.HistorySize(), CFrameRate::kHistory);
}

TEST(FrameRate, ClearEmptiesHistorySoTheNextPasses) {
    CFrameRate f;
    f.SetLimit(1);
    EXPECT_TRUE(Offer(f, 1000));
    EXPECT_FALSE(Offer(f, 1020));
    f.Clear();
    EXPECT_EQ(f.offered, 0);
    EXPECT_EQ(f.rate, 1u);
    EXPECT_TRUE(Offer(f, 1040));
}

TEST(FrameRate, PassAllStillCounts) {
    CFrameRate f;
    f.SetLimit(1);
    f.passAll = true;
    for (uint32_t t = 1000; t < 1100; t += 20)
        EXPECT_TRUE(Offer(f, t));
    EXPECT_EQ(f.offered, 5);
    EXPECT_EQ(f.accepted, 5u);
}

TEST(FrameRate, ForcedEventsCountAndDelayTheNext) {
    CFrameRate f;
    f.SetLimit(10);
    EXPECT_TRUE(Offer(f, 1000));
    EXPECT_TRUE(Offer(f, 1050, true));
    // Two accepted since the reference at 1000: needs 200 ms.
    EXPECT_FALSE(Offer(f, 1150));
    EXPECT_TRUE(Offer(f, 1200));
}

TEST(FrameRate, HitUsesTheClock) {
    CFrameRate f;
    EXPECT_TRUE(f.Hit());
    EXPECT_EQ(f.accepted, 1u);
}

}  // namespace
