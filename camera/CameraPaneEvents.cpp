// CameraPaneEvents.cpp - the event bits of the capture engine's own devices reach the groups showing them.
#include <wx/app.h>
#include <wx/window.h>

#include "camera/CalibrationGroups.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "camera/picture/FlipGroup.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "commands/CommandNames.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

constexpr uint32_t kPaneEventWhiteBalance = 0x1;
constexpr uint32_t kPaneEventFlatField = 0x2;
constexpr uint32_t kPaneEventLevelRange = 0x4;
constexpr uint32_t kPaneEventSnap = 0x10;
constexpr uint32_t kPaneEventRecord = 0x400;

}  // namespace

void CCameraPane::OnCameraEvent(uint32_t bits) {
    BuildAllGroups();
    // A sam device's automatic white balance changed its gains.
    if ((bits & kPaneEventWhiteBalance) && named_.samWhiteBalance) named_.samWhiteBalance->RefreshGains();
    // The flat field the engine averaged is ready.
    if (bits & kPaneEventFlatField)
        for (CCameraBaseDlg* group : Groups())
            if (auto* calibration = dynamic_cast<CCameraCalibrationDlg*>(group);
                calibration && &calibration->Kind() == &kFlatFieldKind)
                calibration->UpdateStatus();
    // A sam device's level range changed: the histogram group's levels follow.
    if ((bits & kPaneEventLevelRange) && state_.kind == CameraEngine && (state_.family & kFamilySam))
        for (CCameraBaseDlg* group : Groups())
            if (auto* histogram = dynamic_cast<CCameraHistogramDlg*>(group)) histogram->OnLevelRangeChanged();
    // The device's own capture button takes a picture as the main window's command does.
    if (bits & kPaneEventSnap) {
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
            wxCommandEvent command(wxEVT_MENU, kCmdCaptureImage);
            command.SetEventObject(top);
            top->GetEventHandler()->ProcessEvent(command);
        }
    }
    // A sam device's mirrors changed, from the pane or elsewhere (its property dialog): the boxes follow.
    if (bits & kSamEventFlip)
        for (CCameraBaseDlg* group : Groups())
            if (auto* flip = dynamic_cast<CCameraFlipDlg*>(group)) flip->OnMirrorsReported();
    // The device's own record button starts a recording through the capture group.
    if (bits & kPaneEventRecord)
        for (CCameraBaseDlg* group : Groups())
            if (auto* capture = dynamic_cast<CCameraPreviewDlg*>(group)) capture->StartRecordingFromCamera();
}
