// MainFrameNosepiece.cpp - the main frame's part in the nosepiece: Options > Nosepieces... and following
// the objective the nosepiece reports.
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/chrome/ToolbarControls.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseDialog.h"
#include "camera/optics/NoseGroup.h"
#include "commands/CommandNames.h"
#include "controls/WindowMessages.h"
#include "measure/layers/CalibrateDlg.h"
#include "view/ScopeView.h"

void CMainFrame::BindNosepiece() {
    auto hooks = [this] {
        return NoseApplyHooks{cameraPane_,
                              [this] { PostFrameMessage(this, kMsgMagnificationChanged, 1, 0); }};
    };
    // One dialog at a time; it is modeless and goes away by itself.
    Bind(
        wxEVT_MENU,
        [this, hooks](wxCommandEvent&) {
            if (CNoseDlg::Open() || !CurrentNoseConfig()) return;
            auto* dialog = new CNoseDlg(this, state_.config.company, hooks());
            dialog->Show();
            if (cameraPane_) cameraPane_->UpdateNoseCalibrateButton();
        },
        kCmdNosepieces);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(CurrentNoseConfig().has_value()); }, kCmdNosepieces);
    SetNoseGroupLink({[this] {
                          toolbarControls_->FillMagnificationCombo(false);
                          toolbarControls_->SyncUnitComboToMagnification();
                          if (CVideoFrame* live = ActiveVideoFrame())
                              PostFrameMessage(live, kMsgMagnificationChanged, 0, 1);
                      },
                      [this] {
                          wxCommandEvent open(wxEVT_MENU, kCmdNosepieces);
                          open.SetEventObject(this);
                          wxPostEvent(this, open);
                      },
                      [] { return ActiveVideoFrame() != nullptr; },
                      [](const CalibrationPosition& position) {
                          if (CVideoFrame* live = ActiveVideoFrame())
                              live->View()->OpenCalibrateDialog(&position);
                      },
                      [](const void* owner) {
                          if (CVideoFrame* live = ActiveVideoFrame())
                              live->View()->CloseCalibrationFor(owner);
                      }});
}
