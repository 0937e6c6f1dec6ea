// SampleGroup.cpp - Bin and Skip on driver and network cameras; the frame rate's range follows them.
#include "camera/readout/SampleGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/SpeedGroups.h"
#include "driver/include/ModelFlags.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Models whose frame rate is set precisely: their frame-rate range depends on the sampling.

}  // namespace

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

bool CCameraSampleDlg::NetworkSampling() const {
    return IsNetwork() && ParaSupported(kNetParaSampling);
}

void CCameraSampleDlg::Choose(int32_t skip) {
    if (ICam* camera = DriverCamera()) {
        camera->put_Mode(skip);
        if ((State().model.flag & ModelFlag::kPrecise) && State().caps[CapPrecise])
            for (wxWindow* sibling : GetParent()->GetChildren())
                if (auto* rate = dynamic_cast<CCameraFramerateDlg*>(sibling)) rate->RefreshValues(false);
    } else if (NetworkSampling()) {
        PutPara(kNetParaSampling, skip);
    }
}

void CCameraSampleDlg::ShowSampling(int32_t value) {
    bin_->SetValue(value == 0);
    skip_->SetValue(value != 0);
}

void CCameraSampleDlg::UpdateControls() {
    int32_t value = 0;
    bool read = false;
    if (ICam* camera = DriverCamera())
        read = camera->get_Mode(&value) >= 0;
    else if (NetworkSampling())
        read = GetPara(kNetParaSampling, &value);
    bin_->Enable(read);
    skip_->Enable(read);
    if (read) ShowSampling(value);
}

const PaneGroupFactory pane_group::kSample{"ids_sampling", MakePlainGroup<CCameraSampleDlg>};
