// LiveAreaVisibility.cpp - message 1152: the camera pane shows or hides a measuring area of the active live
// view, as far as the camera kind has that area.
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/LiveAreaState.h"
#include "camera/RoiGroup.h"
#include "capture/CaptureFamilyFlags.h"
#include "controls/WindowMessages.h"

namespace {

// Whether the attached camera has the area: driver cameras 0, 1, 2 and 3, and 6 with a focus area;
// engine devices 1 (fbs, his, sam), 0 (sam) and 2 (sam, his); network cameras 1 with device flag 0x800.
bool LiveAreaAccepted(const CameraState& s, int area, bool focusArea) {
    const bool fbs = (s.family & kFamilyFbs) != 0, his = (s.family & kFamilyHis) != 0,
               sam = (s.family & kFamilySam) != 0;
    switch (s.kind) {
        case CameraDriver:
            return (area >= kAreaAutoExposure && area <= kAreaBlackBalance) ||
                   (area == kAreaFocus && focusArea);
        case CameraEngine:
            return (area == kAreaWhiteBalance && (fbs || his || sam)) || (area == kAreaAutoExposure && sam) ||
                   (area == kAreaRoiSelection && (sam || his));
        case CameraNetwork:
            return area == kAreaWhiteBalance && (s.netInfo.flags & 0x800) != 0;
        default:
            return false;
    }
}

}  // namespace

void CVideoFrame::OnLiveAreaState(bool show, int area) {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    if (!capture_ || !pane || area < 0 || area >= kLiveAreaSlots ||
        !LiveAreaAccepted(pane->State(), area, SupportsFocusArea()))
        return;
    liveAreas_.shown[area] = show;
    if (show && area == kAreaRoiSelection && pane->RoiGroup()) pane->RoiGroup()->ShowSelectionSize();
    View()->Refresh(false);
}

void ConnectLiveAreaStateToLiveFrames(wxWindow& mainWindow) {
    wxWindow* target = &mainWindow;
    SetLiveAreaStateLink(
        [target](bool show, int area) { PostFrameMessage(target, kMsgLiveAreaState, show ? 1 : 0, area); });
    mainWindow.Bind(EVT_FRAME_MESSAGE, [](FrameMessageEvent& event) {
        if (event.Message() != kMsgLiveAreaState) {
            event.Skip();
            return;
        }
        if (CVideoFrame* live = ActiveVideoFrame())
            live->OnLiveAreaState(event.WParam() != 0, int(event.LParam()));
    });
}
