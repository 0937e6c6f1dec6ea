// LiveCalibrate.cpp - Calibrate... on the live video (what the camera allows), and where the live picture
// lies for the view's calibration line and pixel readout and for the rulers' scale.
#include <wx/app.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <algorithm>
#include <cstdio>

#include "app/AppState.h"
#include "app/live/VideoFrame.h"
#include "capture/CameraKind.h"
#include "capture/LiveCalibrationCheck.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeRuler.h"

namespace {

std::string LiveCalibrateText(const char* key, int a, int b = 0, int c = 0, int d = 0) {
    char text[512];
    std::snprintf(text, sizeof text, lingo_string_utf8(key).c_str(), a, b, c, d);
    return text;
}

}  // namespace

bool CVideoFrame::ConfirmLiveCalibration() {
    if (!capture_) return false;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    // A driver camera's current resolution must be its full one.
    bool notFullSize = false;
    if (auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr) {
        uint32_t index = 0;
        int32_t num = 1, den = 1;
        notFullSize = camera->get_eSize(&index) >= 0 && camera->get_ResolutionRatio(index, &num, &den) >= 0 &&
                      num != den;
    }
    const LiveCalibrationVerdict verdict = CheckLiveCalibration(g, notFullSize);
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    std::string text;
    switch (verdict.check) {
        case kLiveCalibrationGo:
            return true;
        case kLiveCalibrationNotFullSize:
            text = LiveCalibrateText("ids_videocalibratemax1", g.videoWidth, g.videoHeight, g.fullWidth,
                                     g.fullHeight);
            break;
        case kLiveCalibrationBinned:
            text = LiveCalibrateText("ids_calibratebin", verdict.value);
            break;
        case kLiveCalibrationAskZoom: {
            wxGenericMessageDialog ask(
                this, wxString::FromUTF8(LiveCalibrateText("ids_videozoomint", verdict.value)), caption,
                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            return ask.ShowModal() == wxID_YES;
        }
    }
    wxGenericMessageDialog box(this, wxString::FromUTF8(text), caption, wxOK | wxICON_INFORMATION);
    box.ShowModal();
    return false;
}

void CVideoFrame::UpdateLivePicture() {
    if (!View()) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const ViewRect picture = LivePictureRect();
    View()->SetLivePicture({GetVideoWidth(g), GetVideoHeight(g)}, picture, {g.zoomNum, g.zoomDen});
    // The rulers count displayed video pixels from the picture's corner; without video they stay empty.
    const bool video = !picture.IsEmpty() && GetVideoWidth(g) >= 1 && GetVideoHeight(g) >= 1;
    const wxPoint offset = View()->GetClientAreaOrigin();
    OnImageOrigin(video ? ViewPoint{picture.left + offset.x, picture.top + offset.y}
                        : ViewPoint{CScopeRuler::kNoOrigin, CScopeRuler::kNoOrigin});
    // A calibrated video's metre in displayed pixels.
    const double shownPixelsPerMetre =
        video ? std::max(0.0, LivePixelLengthX(g, 1.0, 1.0, 0) * g.zoomDen / g.zoomNum) : 0.0;
    if (shownPixelsPerMetre != rulerPixelsPerMetre_) {
        rulerPixelsPerMetre_ = shownPixelsPerMetre;
        SetRulerResolution(shownPixelsPerMetre);
    }
}

void CVideoFrame::RefreshLiveCalibration() {
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    double optics = 0;
    GetCurrentMagnificationResolution(optics);
    if (g.videoWidth > 0 && g.videoHeight > 0) g.pixelsPerMetre = optics;
    if (!state_.astronomy() && View()) {
        // The layer set measures displayed video pixels: the optics' calibration scaled to them.
        const LiveCalibrationPair pair = GetLiveCalibrationPair(g);
        double shown = optics;
        if (pair.first != 0 && pair.second != 0) shown = optics * double(pair.second) / double(pair.first);
        LayerSet& layers = View()->Layers();
        layers.calibration.magnification = GetCurrentMagnificationName().value_or(std::u16string());
        layers.SetResolution(shown);
    }
    UpdateScaleBar();
    UpdateLivePicture();
    InvalidateRulersAndView();
}
