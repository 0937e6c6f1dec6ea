// DeviceChangeTimersTest.cpp - the timers that re-enumerate cameras after devices arrive or leave.
#include "app/live/DeviceChangeTimers.h"

#include <gtest/gtest.h>

namespace {

using Starts = std::vector<DeviceChangeTimers::Start>;

bool SameStarts(const Starts& a, const Starts& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].timer != b[i].timer || a[i].milliseconds != b[i].milliseconds) return false;
    return true;
}

TEST(DeviceChangeTimers, ArrivalOnceAfter500AndRemovalAfter300_600And1200) {
    DeviceChangeTimers timers;
    EXPECT_TRUE(SameStarts(timers.OnArrival(), {{1168, 500}}));
    EXPECT_TRUE(timers.OnTick(1168));  // one re-enumeration, then the timer stops
    EXPECT_EQ(timers.Pending(1168), 0);
    EXPECT_TRUE(SameStarts(timers.OnRemoval(), {{1164, 300}, {1165, 600}, {1166, 1200}}));
}

TEST(DeviceChangeTimers, TwoQuickRemovalsMakeEachTimerFireTwice) {
    DeviceChangeTimers timers;
    timers.OnRemoval();
    EXPECT_TRUE(timers.OnRemoval().empty());  // the timers already run
    for (int timer : {1164, 1165, 1166}) {
        EXPECT_FALSE(timers.OnTick(timer));
        EXPECT_TRUE(timers.OnTick(timer));
    }
}

}  // namespace
