// ViewSetupTest.cpp - the image views reading the start-up values and the profile handed to them.
#include <gtest/gtest.h>

#include "app/images/ViewSetup.h"
#include "view/ViewEnvironment.h"

TEST(ViewSetupTest, ViewsReadStartUpValuesAndTheProfile) {
    AppState state;
    state.config.astronomy = true;
    state.general.imageInterp = 2;
    state.displayBudget = uint64_t(1) << 30;
    state.measureHandleSize = 6;
    state.switches.appLogLevel = 1;
    MemoryProfile profile;
    profile.WriteInt("Ruler", "Grid", 2);
    profile.WriteBinary("Ruler", "GridLineV2", {1, 0, 0, 0});
    ConfigureViewEnvironment(state, profile);

    const ViewEnvironment& env = GetViewEnvironment();
    EXPECT_TRUE(env.astronomy);
    EXPECT_EQ(env.imageInterp, 2);
    EXPECT_EQ(env.displayCacheLimit, uint64_t(1) << 30);
    EXPECT_EQ(env.handleHalfSize, 6);
    EXPECT_EQ(env.logLevel, 1);
    // The lines below dereference this pointer, so a null one has to end the test here.
    ASSERT_NE(env.profile, nullptr);
    EXPECT_EQ(env.profile->ReadInt("Ruler", "Grid"), 2);
    EXPECT_EQ(env.profile->ReadBinary("Ruler", "GridLineV2")->size(), 4u);
    // Written through the environment and read back from the local object: this passes only if the
    // environment points at the caller's profile and does not hold a copy.
    env.profile->WriteInt("Settings", "ptxDrawCrossCircle", 12);
    EXPECT_EQ(profile.GetInt("Settings", "ptxDrawCrossCircle", 0), 12);
    // The environment outlives this test but points at the local profile, so it is reset before
    // that profile is destroyed.
    GetViewEnvironment() = {};
}
