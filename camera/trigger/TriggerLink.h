// TriggerLink.h - how the trigger group reaches the active live frame: countdown, status and trigger sheet.
#pragma once

#include <cstdint>
#include <functional>

class wxWindow;

// The live side installs the handlers; each is left empty while no live frame can answer.
struct TriggerLiveLink {
    // Starts (mode 1 long exposure, 2 triggered exposure, 3 delay) or clears (0, 0) the countdown of
    // `total` tenths of a second.
    std::function<void(uint32_t total, uint32_t mode)> countdown;
    // Starts a running triggered-exposure countdown again for the next frame.
    std::function<void()> resumeCountdown;
    // The frames counted and expected by a running trigger sequence, and who triggers (1 program, 2 camera).
    std::function<void(uint32_t counted, uint32_t expected, int kind)> status;
    // Runs the trigger sheet of the active live frame modally; false when there is none.
    std::function<bool()> showSheet;
};
void SetTriggerLiveLink(TriggerLiveLink link);
const TriggerLiveLink& CurrentTriggerLiveLink();
