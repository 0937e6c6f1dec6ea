// SurfacePlotStoreTest.cpp - the kept "Axis" and "EnableLight" choices: written as 1 or 0, and any
// stored value of another type or size read as off.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "imaging/ops/PddllKey.h"
#include "imaging/surface/SurfacePlotStore.h"
#include "platform/registry/RegValue.h"

TEST(SurfacePlotStore, ChoicesRoundTripAndOddValuesReadAsOff) {
    std::string pattern = std::string(TEST_BINARY_DIR) + "/surface-store-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern.data());
    registry::SetUserConfigRoot(folder.string());
    ASSERT_TRUE(OpenPddllKey("TestCo", "SurfaceTest"));
    EXPECT_FALSE(ReadSurfacePlotChoice(kSurfaceAxisValue));
    WriteSurfacePlotChoice(kSurfaceAxisValue, true);
    WriteSurfacePlotChoice(kSurfaceLightValue, false);
    EXPECT_TRUE(ReadSurfacePlotChoice(kSurfaceAxisValue));
    EXPECT_FALSE(ReadSurfacePlotChoice(kSurfaceLightValue));
    const auto sub = PddllKey()->OpenSubKey("3DDlg");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->QueryDword(kSurfaceAxisValue), 1u);
    EXPECT_EQ(sub->QueryDword(kSurfaceLightValue), 0u);

    // A text and a 64-bit number are not the 32-bit number the choice is.
    sub->SetStringUtf8(kSurfaceAxisValue, "1");
    sub->SetQword(kSurfaceLightValue, 1);
    EXPECT_FALSE(ReadSurfacePlotChoice(kSurfaceAxisValue));
    EXPECT_FALSE(ReadSurfacePlotChoice(kSurfaceLightValue));
    // Nor is a number of the right type but two bytes long.
    const uint16_t shortOne = 1;
    sub->Set(kSurfaceAxisValue, registry::REG_DWORD, &shortOne, sizeof shortOne);
    EXPECT_FALSE(ReadSurfacePlotChoice(kSurfaceAxisValue));

    // Without the key nothing is read or written.
    registry::SetUserConfigRoot("/proc/none");
    ASSERT_FALSE(OpenPddllKey("TestCo", "SurfaceTest"));
    WriteSurfacePlotChoice(kSurfaceAxisValue, true);
    EXPECT_FALSE(ReadSurfacePlotChoice(kSurfaceAxisValue));
    registry::SetUserConfigRoot("");
    std::filesystem::remove_all(folder);
}
