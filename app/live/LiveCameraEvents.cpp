// LiveCameraEvents.cpp - the capture engine's camera events reach the camera pane and the live frame.
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/live/VideoFrame.h"
#include "camera/CalibrationGroups.h"
#include "camera/CameraPane.h"
#include "camera/SpeedGroups.h"
#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "camera/trigger/TriggerGroup.h"
#include "capture/CameraKind.h"
#include "driver/include/zenvoycam.h"

namespace {

constexpr intptr_t kCameraEventStopped = -1;
constexpr intptr_t kCameraEventTempTint = 2;
constexpr intptr_t kCameraEventWbGain = 6;
constexpr intptr_t kCameraEventTrigger = 7;
constexpr intptr_t kCameraEventFlatField = 9;
constexpr intptr_t kCameraEventDarkField = 10;
constexpr intptr_t kCameraEventFrameRate = 11;
constexpr intptr_t kCameraEventLevelRange = 12;
constexpr intptr_t kCameraEventFixedPattern = 15;
constexpr intptr_t kCameraEventFocusPosition = 132;
constexpr intptr_t kCameraEventFactory = 0x8001;

CCameraPane* CameraEventPane() {
    return g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
}

// The correction group of one kind, when the pane shows it.
CCameraCalibrationDlg* CameraEventCorrectionGroup(CCameraPane& pane, const CalibrationKind& kind) {
    // Kinds are told apart by the address of their object, so `kind` must be one of the shared
    // kind constants and not a copy. The group may be absent, so callers have to accept null.
    for (CCameraBaseDlg* group : pane.Groups())
        if (auto* correction = dynamic_cast<CCameraCalibrationDlg*>(group);
            correction && &correction->Kind() == &kind)
            return correction;
    return nullptr;
}

}  // namespace

// Sorts an event by camera kind first and by code second. Network cameras leave early, a stop is
// handled next, and the remaining codes refresh the pane group concerned, take over a new video
// size or stop a failed camera.
void CVideoFrame::OnCameraEvent(intptr_t code, intptr_t value) {
    if (!capture_ || (Kind() != LiveCamera && Kind() != Playback)) return;
    CCameraPane* pane = CameraEventPane();
    if (source_.kind == CameraNetwork) {
        // The network camera's stream ended; every event also tells the pane of a changed parameter.
        if (code == kCameraEventStopped) framehub_stop(capture_);
        if (pane) pane->OnNetParaChanged(static_cast<int>(code), static_cast<int32_t>(value));
        // Leaving here keeps a network camera's codes out of the switch below, which is written
        // for the other camera kinds.
        return;
    }
    // The pointer stays null for other kinds than driver cameras. The `camera` tests below are
    // therefore kind tests too, and camera_ is not cast to a type it does not have.
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    if (code == kCameraEventStopped) {
        // The engine stopped the camera: nothing more will arrive for a running exposure.
        if (camera) StartExposureCountdown(0, 0);
        return;
    }
    switch (code) {
        case kCameraEventTempTint: {
            CCameraWBBaseDlg* group = pane ? pane->WhiteBalanceGroup() : nullptr;
            int32_t temperature = 0, tint = 0;
            // The result is read back only for a group of the style that shows temperature and
            // tint. The driver call stands last, so it runs only once camera and group are known
            // to exist.
            if (camera && group && group->GroupStyle() == CCameraWBBaseDlg::Style::DriverTempTint &&
                camera->get_TempTint(&temperature, &tint) >= 0)
                group->OnOnePushResult(temperature, tint);
            break;
        }
        case kCameraEventWbGain:
            if (pane && pane->WhiteBalanceGainGroup()) pane->WhiteBalanceGainGroup()->RefreshGains();
            break;
        case kCameraEventTrigger: {
            int mode = 0, state = 0;
            // The group hears of the frame only while the engine reports a trigger mode other than
            // 0.
            if (pane && pane->TriggerGroup() && framehub_get_trigger(capture_, &mode, &state) && mode != 0)
                pane->TriggerGroup()->OnTriggerFrame(false);
            break;
        }
        case kCameraEventFlatField:
        case kCameraEventDarkField:
        case kCameraEventFixedPattern: {
            // The three codes share one path and differ only in the kind whose group is looked up;
            // what is neither flat field nor dark field is the fixed pattern.
            const CalibrationKind& kind = code == kCameraEventFlatField   ? kFlatFieldKind
                                          : code == kCameraEventDarkField ? kDarkFieldKind
                                                                          : kFixedPatternKind;
            if (CCameraCalibrationDlg* group = pane ? CameraEventCorrectionGroup(*pane, kind) : nullptr)
                group->UpdateStatus();
            break;
        }
        case kCameraEventFrameRate:
            if (pane)
                for (CCameraBaseDlg* group : pane->Groups())
                    if (auto* rate = dynamic_cast<CCameraFramerateDlg*>(group)) rate->RefreshValues(false);
            break;
        case kCameraEventLevelRange:
            // The device found a level range (its automatic modes): the histogram group shows it.
            if (camera && pane)
                for (CCameraBaseDlg* group : pane->Groups())
                    if (auto* histogram = dynamic_cast<CCameraHistogramDlg*>(group))
                        histogram->OnDeviceLevelRange();
            break;
        case kCameraEventFocusPosition:
            if (pane) pane->OnNetParaChanged(static_cast<int>(code), static_cast<int32_t>(value));
            break;
        case kCameraEventFactory: {
            // The factory settings may bring another video size: fit the new one.
            LiveVideoGeometry& g = TheLiveVideoGeometry();
            int width = 0, height = 0;
            // An unchanged size, or one that cannot be read, leaves geometry, zoom and areas as
            // they are.
            if (framehub_video_size(capture_, &width, &height) &&
                (width != g.videoWidth || height != g.videoHeight)) {
                // The geometry takes the new size first, because GetVideoWidth(g) and
                // GetVideoHeight(g) below work from it and would otherwise hand the old size to
                // the engine.
                g.videoWidth = width;
                g.videoHeight = height;
                RefreshLiveRoiState();
                framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
                liveZoomKept_.reset();
                SyncLiveAreasFromCamera();
                // Posted rather than called, so that the view handles the new size after this
                // event has returned.
                PostFrameMessage(View(), kMsgVideoSize, 0, 0);
            }
            break;
        }
        case ZENVOYCAM_EVENT_ERROR:
        case ZENVOYCAM_EVENT_DISCONNECTED:
        case 0x82:
        case 0x85:
            // A driver camera that failed stops; a running time-lapse ends with it.
            if (!camera) break;
            // The series ends before the engine is stopped, so its AVI file gets its end marker
            // while the capture is still there. The test for a running series matters, because the
            // same call would start one when none runs.
            if (liveCapture_ && liveCapture_->TimeLapseRunning()) liveCapture_->ToggleTimeLapse();
            framehub_stop(capture_, static_cast<int32_t>(code));
            break;
        default:
            break;
    }
}
