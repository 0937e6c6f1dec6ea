// LiveKeepAwake.cpp - a live frame keeps the machine, and with Settings\ScreenSaver the screen, awake
// while its video runs or records.
#include <wx/power.h>

#include "app/live/VideoFrame.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubCapture.h"
#include "view/ScopeView.h"

namespace {

// The timer period in milliseconds, and so the longest a change of video state normally waits
// before the power requests follow it. KeepAwakeTick compares what the video needs with what the
// two flags say is held, and acquires or releases only on a difference, which keeps the calls
// balanced. StopKeepAwake gives back whatever is still held.
constexpr int kKeepAwakeMs = 10000;

}  // namespace

void CVideoFrame::StartKeepAwake() {
    keepAwakeTimer_.Start(kKeepAwakeMs);
}

void CVideoFrame::KeepAwakeTick() {
    const bool running = capture_ && (framehub_fpreviewing(capture_) || framehub_frecording(capture_));
    const bool screen =
        running && View()->Document().Context().settings.GetInt("Settings", "ScreenSaver", 1) != 0;
    if (running != systemAwake_) {
        // If Acquire fails the flag stays false, so the next tick tries again.
        systemAwake_ = running && wxPowerResource::Acquire(wxPOWER_RESOURCE_SYSTEM, "Live video");
        if (!running) wxPowerResource::Release(wxPOWER_RESOURCE_SYSTEM);
    }
    if (screen != screenAwake_) {
        screenAwake_ = screen && wxPowerResource::Acquire(wxPOWER_RESOURCE_SCREEN, "Live video");
        if (!screen) wxPowerResource::Release(wxPOWER_RESOURCE_SCREEN);
    }
}

void CVideoFrame::StopKeepAwake() {
    keepAwakeTimer_.Stop();
    // Releases only what the flags record as held, so a second call does nothing more.
    if (systemAwake_) wxPowerResource::Release(wxPOWER_RESOURCE_SYSTEM);
    if (screenAwake_) wxPowerResource::Release(wxPOWER_RESOURCE_SCREEN);
    systemAwake_ = screenAwake_ = false;
}
