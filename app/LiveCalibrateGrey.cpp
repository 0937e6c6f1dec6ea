// LiveCalibrateGrey.cpp - grey calibration of the live video: the command, the area over the video (the
// middle third of the picture until the user moves it) and its caption read from the latest frame.
#include "app/LiveCalibrateGrey.h"

#include <wx/dc.h>

#include <cinttypes>
#include <cstdio>

#include "app/LiveAreaDraw.h"
#include "app/VideoFrame.h"
#include "capture/LiveVideoGeometry.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

namespace {

constexpr int kCmdGreyCalibration = 31399;

}  // namespace

// Only the two low bits of flags count: 5 & 3 is 1, which adds the sum, while 4 & 3 is 0 and
// leaves the mean alone. The mean is part of all four captions.
std::string FormatGreyCalibrationText(const FramehubGreyCalibration& r, int flags) {
    const std::string title = lingo_string_utf8("ids_toolbargray"), mean = lingo_string_utf8("ids_mean");
    const std::string sum = lingo_string_utf8("ids_sum"), deviation = lingo_string_utf8("ids_sstd");
    // The cast gives the sum the exact type that %llu expects in the variable argument list.
    const auto total = static_cast<unsigned long long>(r.sum);
    char text[256];
    switch (flags & 3) {
        case 3:
            std::snprintf(text, sizeof text, "%s (%s: %.1f; %s: %llu; %s: %.1f)", title.c_str(), mean.c_str(),
                          r.mean, sum.c_str(), total, deviation.c_str(), r.deviation);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%s (%s: %.1f; %s: %llu)", title.c_str(), mean.c_str(), r.mean,
                          sum.c_str(), total);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%s (%s: %.1f; %s: %.1f)", title.c_str(), mean.c_str(), r.mean,
                          deviation.c_str(), r.deviation);
            break;
        default:
            std::snprintf(text, sizeof text, "%s (%s: %.1f)", title.c_str(), mean.c_str(), r.mean);
            break;
    }
    return text;
}

void CVideoFrame::BindGreyCalibration() {
    Bind(wxEVT_MENU, &CVideoFrame::OnGreyCalibration, this, kCmdGreyCalibration);
    Bind(wxEVT_UPDATE_UI, &CVideoFrame::OnUpdateGreyCalibration, this, kCmdGreyCalibration);
}

// Switching on needs a capture handle, switching off does not, so the mode can still be left after
// the capture has gone.
void CVideoFrame::OnGreyCalibration(wxCommandEvent&) {
    if (greyCalibration_)
        greyCalibration_ = false;
    else if (capture_)
        greyCalibration_ = true;
    // A fresh switch lays the area out anew over the middle third.
    greyLaidWidth_ = greyLaidHeight_ = 0;
    // The redraw shows or removes the area at once; false leaves the background unerased.
    View()->Refresh(false);
}

void CVideoFrame::OnUpdateGreyCalibration(wxUpdateUIEvent& event) {
    // The command stays enabled while the mode is on, even if the video has stopped, so that it
    // can be switched off.
    event.Enable(greyCalibration_ ||
                 (capture_ && (framehub_fpreviewing(capture_) || framehub_frecording(capture_))));
    event.Check(greyCalibration_);
}

// Returns false and leaves text alone when there is no capture or the library gives no reading.
// The area is kept in doubles and cut to whole pixels for the call: a left edge of 640 / 3 =
// 213.33 is passed as 213.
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
    // The laid size is 0 by 0 after a switch, so a real video size differs and the area is laid
    // out again; a change of resolution does the same. For 1920 x 1080 the area becomes 640, 360
    // to 1280, 720. While the size stays the same, an area the user has moved is kept.
    if (width != greyLaidWidth_ || height != greyLaidHeight_) {
        liveAreas_.rect[kAreaGreyCalibration] = {width / 3.0, height / 3.0, width * 2 / 3.0,
                                                 height * 2 / 3.0};
        greyLaidWidth_ = width;
        greyLaidHeight_ = height;
    }
    wxString caption;
    // Without a reading of the frame the area is not drawn.
    if (!FormatGrayCalibration(caption)) return;
    // The area is first converted from video to client coordinates, then shifted by left and top,
    // the origin at which the picture is drawn on this dc.
    LiveIntRect r = LiveAreaClientRect(g, kAreaGreyCalibration, liveAreas_.rect[kAreaGreyCalibration]);
    r = {r.left + left, r.top + top, r.right + left, r.bottom + top};
    const wxRect picture(left, top, GetZoomedVideoWidth(g), GetZoomedVideoHeight(g));
    dc.SetFont(View()->GetFont());
    DrawLiveAreaGdi(dc, r, picture, wxColour(0xFF, 0x80, 0x80), caption);
}
