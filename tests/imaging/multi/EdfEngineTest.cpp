// EdfEngineTest.cpp - tests that the focus-stacking thread starts once, cancels and ends.
#include "imaging/multi/EdfEngine.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(EdfEngine, StartsOnceCancelsWithoutAJobAndEndsItsThread) {
    static_assert(offsetof(EdfJobBlock, images) + sizeof(void*) * kEdfMaxImages ==
                  offsetof(EdfJobBlock, result));
    ShutdownEdfEngine();  // nothing started: returns at once
    CancelEdfJob();
    InitEdfEngine();
    EXPECT_TRUE(EdfEngineRunning());
    InitEdfEngine();
    for (int i = 0; i < 3; ++i)
        CancelEdfJob();  // each returns once the engine took both commands
    ShutdownEdfEngine();
    EXPECT_FALSE(EdfEngineRunning());
    InitEdfEngine();  // never restarted
    EXPECT_FALSE(EdfEngineRunning());
    ShutdownEdfEngine();
}
