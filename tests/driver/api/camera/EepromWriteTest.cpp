// EEPROM writes of the camera object on the simulated ZG410 that the device refuses part way: the bytes
// already written are put back, so a refused call leaves the EEPROM as it was.
#include <gtest/gtest.h>

#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"

namespace {

constexpr uint16_t kEepromCameraPid = 0x14C8;

TEST(EepromWrite, RefusedPartWayLeavesTheBytesAsTheyWere) {
    SimulatedHandle camera(kEepromCameraPid);
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    const std::vector<uint8_t> before = camera.device().eeprom();
    const std::vector<uint8_t> marks(6000, 0xC3);
    // Two requests of the write: the device takes the first and refuses the second, also when it is sent
    // again.
    camera.device().refuseEepromWrites(2, 2);
    EXPECT_LT(h->write_EEPROM(0, marks.data(), static_cast<uint32_t>(marks.size())), 0);
    EXPECT_TRUE(camera.device().eeprom() == before);

    // The same write the device takes whole.
    EXPECT_EQ(h->write_EEPROM(0, marks.data(), static_cast<uint32_t>(marks.size())), 6000);
    const std::vector<uint8_t> after = camera.device().eeprom();
    EXPECT_TRUE(std::equal(marks.begin(), marks.end(), after.begin() + 192));
}

}  // namespace
