// WindowPost.h - window-message delivery through a hook the program registers, with no windowing library.
#pragma once

#include <cstdint>

// Window-message delivery without a windowing library in the driver: the program registers the function
// that posts a message to one of its windows, and the driver calls it in place of a system post.
using PostHook = int32_t (*)(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Process-wide; null removes the hook.
void SetPostHook(PostHook hook);
// What the hook answers; 0 (nothing posted) without one.
int32_t PostWindowMessage(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
