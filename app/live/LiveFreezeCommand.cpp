// LiveFreezeCommand.cpp - Freeze of a live frame: holds the video on its last frame and lets it run again.
#include "app/FrameMessage.h"
#include "app/live/VideoFrame.h"
#include "commands/CommandNames.h"
#include "controls/WindowMessages.h"
#include "platform/framehub/FramehubCapture.h"

namespace {

constexpr int kFreezeRunning = 1, kFreezeFrozen = 2, kFreezeEnded = 3;
constexpr int kFreezeVideoFile = 4;

}  // namespace

void CVideoFrame::BindFreezeCommand() {
    Bind(wxEVT_MENU, &CVideoFrame::OnFreeze, this, kCmdFreeze);
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateFreeze(e); }, kCmdFreeze);
}

void CVideoFrame::OnFreeze(wxCommandEvent&) {
    if (!capture_) return;
    const int state = framehub_get_state(capture_);
    if (state == kFreezeRunning) {
        framehub_put_state(capture_, kFreezeFrozen);
        // Every menu and button that depends on the video running shows the frozen state at once.
        PostFrameMessage(GetMDIParent(), kMsgRefreshCommandStates, 1, 0);
    } else if (state == kFreezeFrozen || (source_.kind == kFreezeVideoFile && state == kFreezeEnded)) {
        framehub_put_state(capture_, kFreezeRunning);
    }
    UpdateFreezeButton();
}

void CVideoFrame::OnUpdateFreeze(wxUpdateUIEvent& event) {
    const int state = capture_ ? framehub_get_state(capture_) : 0;
    // A frozen video, and a video file that has ended, stay reachable, so they can be let run again.
    event.Enable(capture_ && (state == kFreezeRunning || state == kFreezeFrozen ||
                              (source_.kind == kFreezeVideoFile && state == kFreezeEnded) ||
                              framehub_frecording(capture_)));
    event.Check(state == kFreezeFrozen);
}
