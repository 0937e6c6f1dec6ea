// ImageDialogHost.h - the hooks through which image dialogs reach the view without knowing it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct ImageDialogHost {
    // The view's current image, read afresh every time (a restore replaces the block).
    std::function<uint8_t*()> image;
    // Puts the image of the current undo step back into the view; false without a history.
    std::function<bool()> restoreUndoSnapshot;
    // Repaints the view after a change in place.
    std::function<void()> refresh;
    // Records the image as it is now as an undo step with this title.
    std::function<void(const std::string& title)> pushUndoImage;
    // Drops the last undo step, putting the image before it back when it was the one shown.
    std::function<void()> popUndoEntry;
};
