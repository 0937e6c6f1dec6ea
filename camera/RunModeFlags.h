// RunModeFlags.h - the bits of the run-mode word the camera pane shares with its groups and live windows.
#pragma once

#include <cstdint>

// State bits are set while something runs. Notification bits are never set: a caller clears one only so
// that every group hears of the event.
enum RunModeFlags : uint32_t {
    kRunRecording = 0x1,
    kRunEngineStateHandled = 0x2,  // notification: the live view handled the engine's state message
    kRunStillPending = 0x4,
    kRunTimeLapse = 0x8,
    kRunBroadcasting = 0x10,
    kRunFirstPropertyDialogClosed = 0x20,   // notification
    kRunFrameClosing = 0x40,                // notification: the live frame is being destroyed
    kRunTriggerModeChanged = 0x80,          // notification: video and trigger mode swapped
    kRunOtherPropertyDialogClosed = 0x100,  // notification
    kRunLiveStack = 0x200,
    kRunStitching = 0x400,
    kRunLiveEdf = 0x800,
    kRunGeometryChanged = 0x1000,  // notification: the live frame's binning or resolution changed
};

// Long work on the live picture, during which settings that would disturb it stay as they are.
constexpr uint32_t kRunLongWork = kRunLiveStack | kRunStitching | kRunLiveEdf;
// Everything that captures or holds the live picture, a still included.
constexpr uint32_t kRunCapturing = kRunRecording | kRunStillPending | kRunBroadcasting | kRunLongWork;
// The same without a pending still but with a time-lapse.
constexpr uint32_t kRunCapturingSeries = kRunRecording | kRunTimeLapse | kRunBroadcasting | kRunLongWork;
// Anything that runs.
constexpr uint32_t kRunAnyState = kRunCapturing | kRunTimeLapse;
// The events after which a group reads the device again.
constexpr uint32_t kRunRereadEvents = kRunEngineStateHandled | kRunFirstPropertyDialogClosed;
