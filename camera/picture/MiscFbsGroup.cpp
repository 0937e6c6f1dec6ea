// MiscFbsGroup.cpp - the fbs misc group: two sliders on the device's sharpness and denoise properties, read
// again after the video restarted or a device dialog closed.
#include "camera/picture/MiscFbsGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/RunModeFlags.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

// Shared upper end of both sliders, which start at 0; the two defaults, 3 and 5, have to stay
// inside this range to be shown as they are.
constexpr int32_t kFbsLevelMaximum = 7;
constexpr int32_t kFbsSharpnessDefault = 3;
constexpr int32_t kFbsDenoiseDefault = 5;

}  // namespace

CCameraMiscFbsDlg::CCameraMiscFbsDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The slider is returned while its value label comes back through the pointer argument, so one
    // call fills both members. The lambda captures locals by reference and is used only inside
    // this constructor.
    auto addSlider = [&](const char* label, int sliderId, int valueId, wxStaticText** value) {
        column->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxTOP, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* slider = new wxSlider(this, sliderId, 0, 0, kFbsLevelMaximum);
        row->Add(slider, 1, wxEXPAND);
        *value = new wxStaticText(this, valueId, "0", wxDefaultPosition, wxSize(FromDIP(40), -1),
                                  wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        row->Add(*value, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        column->Add(row, 0, wxEXPAND);
        return slider;
    };
    sharpness_ = addSlider("Sharpness:", kMiscSharpness, kMiscSharpnessValue, &sharpnessValue_);
    denoise_ = addSlider("Denoise:", kMiscDenoise, kMiscDenoiseValue, &denoiseValue_);
    column->Add(new wxButton(this, kMiscDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    // Each slider event writes to the device at once, so a drag sends its intermediate positions
    // too.
    sharpness_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        Put(kFbsSharpness, sharpness_, sharpnessValue_, sharpness_->GetValue());
    });
    denoise_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        Put(kFbsDenoise, denoise_, denoiseValue_, denoise_->GetValue());
    });
    // Bound on the panel and filtered by id: a button click is a command event and propagates up
    // from the child.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Put(kFbsSharpness, sharpness_, sharpnessValue_, kFbsSharpnessDefault);
            Put(kFbsDenoise, denoise_, denoiseValue_, kFbsDenoiseDefault);
        },
        kMiscDefaults);
}

// Goes through Show and not Put, so the defaults appear without anything being written to a
// device.
void CCameraMiscFbsDlg::InitControls() {
    Show(sharpness_, sharpnessValue_, kFbsSharpnessDefault);
    Show(denoise_, denoiseValue_, kFbsDenoiseDefault);
}

bool CCameraMiscFbsDlg::IsFbs() const {
    return State().kind == CameraEngine && State().captureHandle && (State().family & kFamilyFbs);
}

// Setting a wxSlider from code raises no wxEVT_SLIDER, so showing a value read from the device
// does not write it back. The name hides wxWindow::Show within this class; toggling the panel's
// visibility from here needs the qualified name.
void CCameraMiscFbsDlg::Show(wxSlider* slider, wxStaticText* text, int32_t value) {
    slider->SetValue(value);
    text->SetLabel(wxString::Format("%d", value));
}

// With no fbs device open, neither the label nor the device changes. Otherwise the display takes
// the requested value first; what the device holds is read back only by UpdateControls.
void CCameraMiscFbsDlg::Put(int32_t property, wxSlider* slider, wxStaticText* text, int32_t value) {
    if (!IsFbs()) return;
    Show(slider, text, value);
    framehub_put_fbs(static_cast<FramehubHandle>(State().captureHandle), property, value);
}

// Without an fbs device the controls are disabled and keep the values last shown. With one, each
// property is read separately, and a negative result leaves that slider and label untouched while
// the other can still be refreshed.
void CCameraMiscFbsDlg::UpdateControls() {
    const bool fbs = IsFbs();
    EnableItems({kMiscSharpness, kMiscDenoise, kMiscDefaults}, fbs);
    if (!fbs) return;
    const auto handle = static_cast<FramehubHandle>(State().captureHandle);
    int32_t value = kFbsSharpnessDefault;
    if (framehub_get_fbs(handle, kFbsSharpness, &value) >= 0) Show(sharpness_, sharpnessValue_, value);
    value = kFbsDenoiseDefault;
    if (framehub_get_fbs(handle, kFbsDenoise, &value) >= 0) Show(denoise_, denoiseValue_, value);
}

// One matching bit of the mask is enough to read again.
void CCameraMiscFbsDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (IsFbs() && (bits & kRunRereadEvents)) UpdateControls();
}

const PaneGroupFactory pane_group::kMiscFbs{"ids_misc", MakePlainGroup<CCameraMiscFbsDlg>};
