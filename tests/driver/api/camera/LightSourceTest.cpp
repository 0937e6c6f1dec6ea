// The LED light source accessory on the simulated device: identified by its chip id at open, with its
// FPGA version read; starting it sends nothing to the device.
#include <gtest/gtest.h>

#include <string>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"

namespace {

constexpr uint16_t kLightSourceProduct = 0x14D4;

TEST(LedLightSource, OpensByChipIdAndReportsItsFpgaVersion) {
    SimulatedHandle light(kLightSourceProduct);
    ICam* h = light.handle();
    ASSERT_NE(h, nullptr);
    char version[16] = {};
    EXPECT_GE(light.camera().get_FpgaVersion(version), 0);
    EXPECT_STREQ(version, "1.5");
    // The chip id is asked for with the unguarded read at 0xFFFF.
    bool askedChip = false;
    for (const sim::SimRequest& r : light.device().requests())
        askedChip = askedChip || (r.in && r.request == 0x0C && r.index == 0xFFFF);
    EXPECT_TRUE(askedChip);
}

}  // namespace
