// SyncEventTest.cpp - tests of the manual-reset events and waiting for any of them.
#include "platform/usb/SyncEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace usb {
namespace {

// Events are set, waited on and reset from one thread and from two, with waitAny answering by
// array index. A wait does not consume the signal.
TEST(SyncEvent, WaitAnyReturnsTheFirstSignalledEventAndStaysSetUntilReset) {
    SyncEvent a, b;
    SyncEvent* both[] = {&a, &b};
    EXPECT_EQ(SyncEvent::waitAny(both, 0), SyncEvent::kTimeout);
    b.set();
    EXPECT_EQ(SyncEvent::waitAny(both, 0), 1);
    EXPECT_EQ(SyncEvent::waitAny(both, 0), 1);
    a.set();
    // Both events are set now, and the lower index wins although b was set first.
    EXPECT_EQ(SyncEvent::waitAny(both, 0), 0);
    a.reset();
    b.reset();
    EXPECT_FALSE(a.wait(0));
}

TEST(SyncEvent, WaitWakesWhenAnotherThreadSets) {
    SyncEvent a, b;
    SyncEvent* both[] = {&a, &b};
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        b.set();
    });
    // This wait has no limit, so only the setter ends it. The join must come before a and b go out
    // of scope.
    EXPECT_EQ(SyncEvent::waitAny(both, SyncEvent::kInfinite), 1);
    setter.join();
}

TEST(SyncEvent, TimeoutElapsesWhenNothingIsSet) {
    SyncEvent a;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(a.wait(30));
    // Only the lower bound is checked, since a busy machine may wake the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
}  // namespace usb
