// ImageDialogHost.h - the hooks through which image dialogs reach the view without knowing it.
#pragma once

#include <cstdint>
#include <functional>

struct ImageDialogHost {
    // The view's current image, read afresh every time (a restore replaces the block).
    std::function<uint8_t*()> image;
    // Puts the image of the current undo step back into the view; false without a history.
    std::function<bool()> restoreUndoSnapshot;
    // Repaints the view after a change in place.
    std::function<void()> refresh;
};
