// RegisterGuardTest.cpp - tests of guarded register access as both the driver and the device see it.
#include "platform/usb/RegisterGuard.h"

#include <gtest/gtest.h>

namespace usb {
namespace {

// Requests built by the driver-side functions are undone by the device-side ones, first with the
// same guard word and then with a foreign one or none. The register and value lists include both
// ends of the 16-bit range, where a carry or a lost bit would show.
TEST(RegisterGuard, WriteAndReadRoundTripThroughTheDeviceSide) {
    uint16_t guard = RegisterGuard::guardWord(0x14C8);
    ASSERT_NE(guard, 0);
    for (uint16_t reg : {0x0000, 0x0100, 0xFF00, 0xFFFF}) {
        for (uint16_t value : {0x0000, 0x1234, 0xFFFF}) {
            auto f = RegisterGuard::write(guard, reg, value);
            auto w = RegisterGuard::unguardWrite(guard, f.value, f.index);
            EXPECT_EQ(w.reg, reg);
            EXPECT_EQ(w.value, value);
        }
        auto r = RegisterGuard::read(guard, reg);
        EXPECT_EQ(RegisterGuard::unguardRead(guard, r.value, r.index), reg);
    }
}

TEST(RegisterGuard, PlainOrForeignRequestsDoNotReachTheRegister) {
    uint16_t guard = RegisterGuard::guardWord(0x14C8);
    uint16_t other = RegisterGuard::guardWord(0x1625);
    ASSERT_NE(guard, other);
    // A read guarded with another word, or sent with the bare register as its index, yields no
    // register at all.
    auto r = RegisterGuard::read(other, 0xFF00);
    EXPECT_FALSE(RegisterGuard::unguardRead(guard, r.value, r.index));
    EXPECT_FALSE(RegisterGuard::unguardRead(guard, 0, 0xFF00));
    // A write has no such empty result, so the test asks only that the decoded register is not the
    // one addressed.
    EXPECT_NE(RegisterGuard::unguardWrite(guard, 0x0001, 0x0100).reg, 0x0100);
}

}  // namespace
}  // namespace usb
