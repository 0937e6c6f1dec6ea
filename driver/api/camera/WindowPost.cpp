// WindowPost.cpp - the process-wide hook that posts the driver's window messages.
#include "driver/api/camera/WindowPost.h"

#include <atomic>

namespace {

std::atomic<PostHook> postHook{nullptr};

}  // namespace

void SetPostHook(PostHook hook) {
    postHook.store(hook);
}

int32_t PostWindowMessage(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    const PostHook hook = postHook.load();
    return hook != nullptr ? hook(window, message, wparam, lparam) : 0;
}
