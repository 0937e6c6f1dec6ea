// WindowPostTest.cpp - tests that window messages go through the registered hook only.
#include "driver/api/camera/WindowPost.h"

#include <gtest/gtest.h>

namespace {

// lparam starts at -1, a value the test does not pass, so finding 0 there later proves that the
// hook stored its argument.
struct Posted {
    void* window = nullptr;
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = -1;
} posted;

int32_t Record(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    posted = {window, message, wparam, lparam};
    return 1;
}

TEST(WindowPost, GoesThroughTheRegisteredHookOnly) {
    int window = 0;
    EXPECT_EQ(PostWindowMessage(&window, 0x8001, 4, 0), 0);
    SetPostHook(Record);
    EXPECT_EQ(PostWindowMessage(&window, 0x8001, 4, 0), 1);
    EXPECT_EQ(posted.window, &window);
    EXPECT_EQ(posted.message, 0x8001u);
    EXPECT_EQ(posted.wparam, 4u);
    EXPECT_EQ(posted.lparam, 0);
    SetPostHook(nullptr);
    // With the hook cleared the call answers 0 again, and posted still holds the 4 of the previous
    // call, so the 5 did not reach Record.
    EXPECT_EQ(PostWindowMessage(&window, 0x8001, 5, 0), 0);
    EXPECT_EQ(posted.wparam, 4u);
}

}  // namespace
