// SampleGroup.cpp - Bin and Skip through the camera's port; the frame rate's range follows them.
#include "camera/readout/SampleGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/SpeedGroups.h"
#include "camera/ports/SamplePort.h"

CCameraSampleDlg::CCameraSampleDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    bin_ = new wxRadioButton(this, kSampleBin, "Bin", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    skip_ = new wxRadioButton(this, kSampleSkip, "Skip");
    row->Add(bin_, 1, wxALL, 4);
    row->Add(skip_, 1, wxALL, 4);
    SetSizer(row);
    bin_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Choose(0); });
    skip_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Choose(1); });
}

void CCameraSampleDlg::Choose(int32_t skip) {
    SamplePort* sample = Port<SamplePort>();
    if (!sample) return;
    sample->SetSampling(skip);
    if (sample->SamplingMovesFrameRate() && State().caps[CapPrecise])
        for (wxWindow* sibling : GetParent()->GetChildren())
            if (auto* rate = dynamic_cast<CCameraFramerateDlg*>(sibling)) rate->RefreshValues(false);
}

void CCameraSampleDlg::ShowSampling(int32_t value) {
    bin_->SetValue(value == 0);
    skip_->SetValue(value != 0);
}

void CCameraSampleDlg::UpdateControls() {
    const SamplePort* sample = Port<SamplePort>();
    const auto skip = sample ? sample->Sampling() : std::nullopt;
    bin_->Enable(skip.has_value());
    skip_->Enable(skip.has_value());
    if (skip) ShowSampling(*skip);
}

const PaneGroupFactory pane_group::kSample{"ids_sampling", MakePlainGroup<CCameraSampleDlg>};
