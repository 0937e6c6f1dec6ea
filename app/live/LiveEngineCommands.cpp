// LiveEngineCommands.cpp - the watermark placing, device dialogs, playback freeze button and position
// slider of a live frame: commands that act on the capture engine directly.
#include <wx/toolbar.h>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/chrome/CommandIcons.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "capture/CameraKind.h"
#include "commands/CommandNames.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubDialogs.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/lingo/Utf.h"
#include "view/CommandIds.h"

namespace {

// Carries out live frame commands by calling the capture engine on the frame's capture handle,
// with an update handler beside each command handler to enable it. BindEngineCommands connects
// them, and a playback frame also gets its freeze, speed and step commands, the position slider
// and a timer. The slider handler and the timer share sliderPosition_ and sliderDragging_, which
// keep the timer from moving a thumb the user holds and keep an unchanged position from causing a
// seek. The limits on speed are applied in the update handlers, so command and update handler have
// to be changed together.
constexpr int kSlowestSpeed = -4, kFastestSpeed = 4;
constexpr int kEngineFileKind = 4;
constexpr int kPlaybackTimerMs = 500;

// Multiplies first to keep precision, and adds half the denominator so that non-negative values
// round to the nearest. 250 * 1 / 100 gives (250 + 50) / 100 = 3, where plain division gives 2.
int64_t EngineMulDiv(int64_t value, int64_t numerator, int64_t denominator) {
    return (value * numerator + denominator / 2) / denominator;
}

}  // namespace

void CVideoFrame::BindEngineCommands() {
    for (int id :
         {kCmdRotateWatermarkTo, kCmdRotateWatermarkToZero, kCmdMoveWatermarkTo, kCmdMoveWatermarkToZero}) {
        Bind(wxEVT_MENU, &CVideoFrame::OnWatermarkPlace, this, id);
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateWatermarkPlace(e); }, id);
    }
    for (int id : {kCmdDeviceDialog0, kCmdDeviceDialog1}) {
        Bind(wxEVT_MENU, &CVideoFrame::OnDeviceDialog, this, id);
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateDeviceDialog(e); }, id);
    }
    // Other kinds of frame stop here, so their playback timer is never started by this method.
    if (Kind() != Playback) return;
    // The freeze button pauses and plays a video file only.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& e) { OnFreeze(e); }, kCmdPlaybackFreeze);
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateFreeze(e); }, kCmdPlaybackFreeze);
    for (int id : {kCmdPlaybackSlower, kCmdPlaybackFaster, kCmdPlaybackNormalSpeed, kCmdPlaybackStep}) {
        Bind(wxEVT_MENU, &CVideoFrame::OnPlaybackSpeed, this, id);
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdatePlaybackSpeed(e); }, id);
    }
    if (wxSlider* slider = FrameSlider()) {
        // The slider counts whole percent of the duration, whatever the file's length.
        slider->SetRange(0, 100);
        slider->SetValue(0);
        slider->Bind(wxEVT_SCROLL_CHANGED, &CVideoFrame::OnPlaybackSlider, this);
        for (const auto& type :
             {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
              wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
            slider->Bind(type, &CVideoFrame::OnPlaybackSlider, this);
    }
    // Has to come before the Bind below: the timer gets its id together with its owner, and GetId
    // is read for the binding.
    playbackTimer_.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { UpdatePlaybackPosition(); }, playbackTimer_.GetId());
    playbackTimer_.Start(kPlaybackTimerMs);
}

void CVideoFrame::OnWatermarkPlace(wxCommandEvent& event) {
    if (!capture_) return;
    switch (event.GetId()) {
        case kCmdMoveWatermarkTo:
            framehub_water_movedlg(capture_, g_mainFrame ? static_cast<wxWindow*>(g_mainFrame) : this);
            break;
        case kCmdRotateWatermarkTo:
            framehub_water_rotatedlg(capture_, g_mainFrame ? static_cast<wxWindow*>(g_mainFrame) : this);
            break;
        case kCmdMoveWatermarkToZero: {
            // A move by (0, 0) changes nothing and returns the present offset, x in the low 32
            // bits and y in the high 32. For an offset of (5, 3) the second call moves by (-5,
            // -3). The cast to int32_t brings back the sign of a negative x.
            const int64_t packed = framehub_water_move(capture_, 0, 0);
            framehub_water_move(capture_, -static_cast<int32_t>(packed & 0xFFFFFFFF),
                                -static_cast<int32_t>(packed >> 32));
            break;
        }
        case kCmdRotateWatermarkToZero:
            // The inner call turns by 0 and returns the present angle; the outer one turns back by
            // it, so 30 is followed by -30.
            framehub_water_rotate(capture_, -framehub_water_rotate(capture_, 0));
            break;
    }
    View()->Refresh(false);
}

void CVideoFrame::OnUpdateWatermarkPlace(wxUpdateUIEvent& event) {
    const bool can = framehub_water_can(capture_);
    switch (event.GetId()) {
        case kCmdMoveWatermarkToZero:
            // There is something to undo only when the packed offset is not 0, which means x and y
            // are not both zero. The engine is asked for it only if the watermark can be placed at
            // all.
            event.Enable(can && framehub_water_move(capture_, 0, 0) != 0);
            break;
        case kCmdRotateWatermarkToZero:
            event.Enable(can && framehub_water_rotate(capture_, 0) != 0);
            break;
        default:
            event.Enable(can);
    }
}

void CVideoFrame::OnDeviceDialog(wxCommandEvent& event) {
    if (!capture_) return;
    // A driver or network camera is set up in the camera pane instead.
    if (camera_ || source_.kind == CameraNetwork) {
        PostFrameMessage(GetMDIParent(), kMsgShowPane, CCameraPane::kPaneId, 0);
        return;
    }
    const bool properties = event.GetId() == kCmdDeviceDialog0;
    framehub_dialog(capture_, properties ? 0 : 1, g_mainFrame ? static_cast<wxWindow*>(g_mainFrame) : this);
    // Reached once the dialog call has returned. The flag tells the pane which of the two dialogs
    // it was.
    if (g_mainFrame && g_mainFrame->cameraPane())
        g_mainFrame->cameraPane()->SetRunMode(
            false, properties ? kRunFirstPropertyDialogClosed : kRunOtherPropertyDialogClosed);
}

void CVideoFrame::OnUpdateDeviceDialog(wxUpdateUIEvent& event) {
    const int index = event.GetId() == kCmdDeviceDialog0 ? 0 : 1;
    std::u16string name;
    bool enable =
        capture_ && !camera_ && source_.kind != CameraNetwork && framehub_fdialog(capture_, index, &name);
    // The engine's answer is only narrowed from here on: a pending capture or a running time-lapse
    // disables both dialogs, a recording only the second.
    if (enable && liveCapture_) enable = !liveCapture_->StillPending() && !liveCapture_->TimeLapseRunning();
    if (enable && index == 1) enable = !framehub_frecording(capture_);
    // Independent of the enable state, so a dialog that is refused for the moment still shows the
    // name the engine gave. Without a name the menu text stays as it was.
    if (!name.empty()) event.SetText(wxString::FromUTF8(Utf16ToUtf8(name)));
    event.Enable(enable);
}

void CVideoFrame::OnPlaybackSlider(wxScrollEvent& event) {
    wxSlider* slider = FrameSlider();
    if (!slider || source_.kind != kEngineFileKind) return;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_THUMBTRACK) {
        // Dragging only sets the flag that holds the timer off; the seek waits for the release.
        sliderDragging_ = true;
        return;
    }
    // The toolkit has already moved the thumb; where it lands is the new position.
    if (type == wxEVT_SCROLL_CHANGED || type == wxEVT_SCROLL_THUMBRELEASE) sliderDragging_ = false;
    const int position = slider->GetValue();
    // One user action can raise several of the bound events. The first one seeks and the rest find
    // the position already stored; the same goes for a position the timer has set.
    if (position == sliderPosition_) return;
    sliderPosition_ = position;
    int64_t duration = 0;
    // A file whose duration is unknown or 0 is not moved. At 25 percent of a duration of 8000 the
    // new position is 2000.
    if (capture_ && framehub_get_seek(capture_, &duration, nullptr) && duration != 0)
        framehub_put_pos(capture_, EngineMulDiv(duration, position, 100));
}

void CVideoFrame::UpdatePlaybackPosition() {
    wxSlider* slider = FrameSlider();
    int64_t duration = 0;
    // While the thumb is dragged the timer leaves it alone, otherwise it would jump back under the
    // mouse every half second.
    if (!slider || sliderDragging_ || !capture_ || !framehub_get_seek(capture_, &duration, nullptr)) return;
    const int position = static_cast<int>(EngineMulDiv(framehub_get_pos(capture_), 100, duration));
    // Stored even when the thumb need not move, since OnPlaybackSlider compares with this value to
    // tell a real change.
    sliderPosition_ = std::clamp(position, 0, 100);
    if (slider->GetValue() != sliderPosition_) slider->SetValue(sliderPosition_);
}

void CVideoFrame::OnPlaybackSpeed(wxCommandEvent& event) {
    if (!capture_) return;
    int speed = 0;
    switch (event.GetId()) {
        case kCmdPlaybackSlower:
        case kCmdPlaybackFaster:
            // A step is relative to the speed the engine reports, and nothing is set when it
            // reports none. The range of -4 to 4 is kept by OnUpdatePlaybackSpeed disabling the
            // command at either end, not here.
            if (framehub_get_speed(capture_, &speed))
                framehub_put_speed(capture_, speed + (event.GetId() == kCmdPlaybackFaster ? 1 : -1));
            break;
        case kCmdPlaybackNormalSpeed:
            framehub_put_speed(capture_, 0);
            break;
        case kCmdPlaybackStep:
            // One frame on, paused there.
            UpdatePlaybackPosition();
            framehub_step(capture_);
            // State 2 is the one for which UpdateFreezeButton shows the resume icon, so the button
            // has to be updated after this call.
            framehub_put_state(capture_, 2);
            UpdateFreezeButton();
            break;
    }
}

void CVideoFrame::OnUpdatePlaybackSpeed(wxUpdateUIEvent& event) {
    int speed = 0;
    // Without a capture, or when the engine gives no speed, all four commands are disabled; speed
    // then stays 0 and plays no part.
    const bool file = capture_ && framehub_get_speed(capture_, &speed);
    switch (event.GetId()) {
        case kCmdPlaybackSlower:
            event.Enable(file && speed > kSlowestSpeed);
            break;
        case kCmdPlaybackFaster:
            event.Enable(file && speed < kFastestSpeed);
            break;
        default:
            event.Enable(file);
    }
}

void CVideoFrame::UpdateFreezeButton() {
    const int state = capture_ ? framehub_get_state(capture_) : 0;
    // Any other state, including the 0 used without a capture, leaves the icon as it was.
    if (state != 1 && state != 2) return;
    if (wxToolBar* bar = PlaybackToolBar())
        bar->SetToolNormalBitmap(WxCommandId(kCmdPlaybackFreeze),
                                 CommandIconBundle(state == 2 ? kCmdPlaybackResume : kCmdPlaybackFreeze,
                                                   std::string(), FromDIP(wxSize(16, 16))));
    if (g_mainFrame) g_mainFrame->ShowFreezeButton(state == 2);
}

void SetVideoInterpolation(int method) {
    CVideoFrame* live = ActiveVideoFrame();
    if (!live || !live->CaptureHandle()) return;
    framehub_put_interp(live->CaptureHandle(), method);
    // Repaints at once, so the new method shows without waiting for another frame.
    live->View()->Refresh(false);
}

// Counts a time-lapse or a batch only. A recording made by the engine does not make the frame busy
// here.
bool CVideoFrame::CaptureBusy() const {
    return liveCapture_ && (liveCapture_->TimeLapseRunning() || liveCapture_->BatchRunning());
}
