// LiveCalibrateGrey.cpp - grey calibration of the live video: the command, the area over the video (the
// middle third of the picture until the user moves it) and its caption read from the latest frame.
#include <wx/dc.h>

#include "app/live/LiveAreaDraw.h"
#include "app/live/VideoFrame.h"
#include "capture/LiveVideoGeometry.h"
#include "commands/CommandNames.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubCapture.h"
#include "view/GreyCalibrationCaption.h"
#include "view/ScopeView.h"

namespace {}  // namespace

void CVideoFrame::BindGreyCalibration() {
    Bind(wxEVT_MENU, &CVideoFrame::OnGreyCalibration, this, kCmdGreyCalibration);
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateGreyCalibration(e); }, kCmdGreyCalibration);
}

void CVideoFrame::OnGreyCalibration(wxCommandEvent&) {
    if (greyCalibration_)
        greyCalibration_ = false;
    else if (capture_)
        greyCalibration_ = true;
    // A fresh switch lays the area out anew over the middle third.
    greyLaidWidth_ = greyLaidHeight_ = 0;
    View()->Refresh(false);
}

void CVideoFrame::OnUpdateGreyCalibration(wxUpdateUIEvent& event) {
    event.Enable(greyCalibration_ ||
                 (capture_ && (framehub_fpreviewing(capture_) || framehub_frecording(capture_))));
    event.Check(greyCalibration_);
}

bool CVideoFrame::FormatGrayCalibration(wxString& text) {
    const LiveRect& area = liveAreas_.rect[kAreaGreyCalibration];
    const int32_t rect[4] = {static_cast<int32_t>(area.left), static_cast<int32_t>(area.top),
                             static_cast<int32_t>(area.right), static_cast<int32_t>(area.bottom)};
    FramehubGreyCalibration result;
    if (!capture_ || framehub_get_greycalibration(capture_, &result, rect) < 0) return false;
    const int flags = View()->Document().Context().settings.GetInt("Settings", "GreyCalibration", 0);
    text = wxString::FromUTF8(FormatGreyCalibrationText(result, flags));
    return true;
}

void CVideoFrame::DrawGreyCalibrationArea(wxDC& dc, int left, int top) {
    if (!greyCalibration_) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int width = GetVideoWidth(g), height = GetVideoHeight(g);
    if (width != greyLaidWidth_ || height != greyLaidHeight_) {
        liveAreas_.rect[kAreaGreyCalibration] = {width / 3.0, height / 3.0, width * 2 / 3.0,
                                                 height * 2 / 3.0};
        greyLaidWidth_ = width;
        greyLaidHeight_ = height;
    }
    wxString caption;
    // Without a reading of the frame the area is not drawn.
    if (!FormatGrayCalibration(caption)) return;
    LiveIntRect r = LiveAreaClientRect(g, kAreaGreyCalibration, liveAreas_.rect[kAreaGreyCalibration]);
    r = {r.left + left, r.top + top, r.right + left, r.bottom + top};
    const wxRect picture(left, top, GetZoomedVideoWidth(g), GetZoomedVideoHeight(g));
    dc.SetFont(View()->GetFont());
    DrawLiveAreaGdi(dc, r, picture, wxColour(0xFF, 0x80, 0x80), caption);
}
