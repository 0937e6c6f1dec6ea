// TriggerAutoExposure.cpp - the trigger group's automatic exposure while live stitching or focus stacking
// runs.
#include <wx/checkbox.h>

#include "camera/ExposureGroup.h"
#include "camera/RunModeFlags.h"
#include "camera/trigger/TriggerGroup.h"

// Switches automatic exposure off when stitching or live EDF needs it and back on afterwards.
// Since SetValue raises no event, OnAutoExposure is called directly. aeSuspended_ records that the
// box was cleared here, so one the user had cleared stays off.
void CCameraTriggerDlg::SuspendAutoExposureForLiveWork(uint32_t set, uint32_t changed) {
    if (!(changed & (kRunStitching | kRunLiveEdf))) return;
    if (ProfileInt((changed & kRunStitching) ? "Stitch" : "Edf", "DisableAutoExpo", 1) == 0) return;
    wxCommandEvent toggled(wxEVT_CHECKBOX, autoBox_->GetId());
    if (IsAeDisabledByRunMode(set, Store())) {
        if (!autoBox_->GetValue()) return;
        autoBox_->SetValue(false);
        OnAutoExposure(toggled);
        aeSuspended_ = true;
    } else if (aeSuspended_ && !autoBox_->GetValue()) {
        autoBox_->SetValue(true);
        OnAutoExposure(toggled);
        aeSuspended_ = false;
    }
}
