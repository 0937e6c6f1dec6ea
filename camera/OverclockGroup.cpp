// OverclockGroup.cpp - the overclock group of driver cameras whose sensor runs faster than its rated clock.
#include "camera/OverclockGroup.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "camera/CameraPane.h"
#include "camera/SpeedGroups.h"
#include "camera/ports/OptionPort.h"

namespace {

// The driver's maximum is its low 16 bits, and a level is passed as its low 8 bits.
constexpr int kOverclockMaxMask = 0xFFFF;
constexpr int kOverclockLevelMask = 0xFF;

}  // namespace

CCameraOverclockDlg::CCameraOverclockDlg(wxWindow* parent, const CameraGroupContext& context,
                                         std::function<void()> rateChanged)
    : CCameraBaseDlg(parent, context), rateChanged_(std::move(rateChanged)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    slider_ = new wxSlider(this, kSpeedSlider, 0, 0, 1);
    row->Add(slider_, 1, wxEXPAND);
    row->Add(new wxStaticText(this, kSpeedHigh, "High"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    SetSizer(row);
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        OptionPort* camera = Port<OptionPort>();
        if (!camera) return;
        // A level the camera refused leaves the frame-rate range as it was.
        if (camera->PutOption(ZENVOYCAM_OPTION_OVERCLOCK, slider_->GetValue() & kOverclockLevelMask) == 0 &&
            rateChanged_)
            rateChanged_();
    });
}

void CCameraOverclockDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int most = 0;
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_OVERCLOCK_MAX, &most) < 0) {
        slider_->Enable(false);
        return;
    }
    slider_->SetRange(0, std::max(1, most & kOverclockMaxMask));
    RefreshValues(false);
    slider_->Enable(true);
}

void CCameraOverclockDlg::RefreshValues(bool) {
    int level = 0;
    if (OptionPort* camera = Port<OptionPort>();
        camera && camera->GetOption(ZENVOYCAM_OPTION_OVERCLOCK, &level) >= 0)
        slider_->SetValue(level);
}

const PaneGroupFactory pane_group::kOverclock{
    "ids_oclock", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return new CCameraOverclockDlg(b.Area(), b.Context(), [&pane = b.Pane()] {
            for (CCameraBaseDlg* group : pane.Groups())
                if (auto* rate = dynamic_cast<CCameraFramerateDlg*>(group)) rate->RefreshValues(false);
        });
    }};
