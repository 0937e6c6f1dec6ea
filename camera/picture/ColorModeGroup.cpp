// ColorModeGroup.cpp - the colour/grey group: a driver camera's or an engine device's video switched and read
// back.
#include "camera/picture/ColorModeGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/RunModeFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"

namespace {

// Family bits of the his and sam devices, and the sam family alone, whose histograms follow the switch.
constexpr uint32_t kColorModeHisSam = 0x2 | 0x8;
constexpr uint32_t kColorModeSam = 0x8;
constexpr int32_t kColorModeColourValue = 0, kColorModeGreyValue = 1;
constexpr int kColorModeGap = 4;

wxString ColorModeText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

CCameraModeDlg::CCameraModeDlg(wxWindow* parent, const CameraGroupContext& context,
                               std::function<void()> chromeChanged)
    : CCameraBaseDlg(parent, context), chromeChanged_(std::move(chromeChanged)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    colour_ = new wxRadioButton(this, kColorModeColour, ColorModeText("ids_color"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    grey_ = new wxRadioButton(this, kColorModeGrey, ColorModeText("ids_gray"));
    row->Add(colour_, 1, wxALL, kColorModeGap);
    row->Add(grey_, 1, wxALL, kColorModeGap);
    SetSizer(row);
    colour_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Write(kColorModeColourValue); });
    grey_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Write(kColorModeGreyValue); });
}

void* CCameraModeDlg::Device() const {
    return State().kind == CameraEngine && (State().family & kColorModeHisSam) ? State().captureHandle
                                                                               : nullptr;
}

ICam* CCameraModeDlg::ColourDriverCamera() const {
    return State().caps[CapColorMode] ? DriverCamera() : nullptr;
}

void CCameraModeDlg::Write(int32_t grey) {
    if (ICam* camera = ColourDriverCamera()) {
        camera->put_Chrome(grey);
        return;
    }
    void* device = Device();
    if (!device || framehub_put_chrome(static_cast<FramehubHandle>(device), grey) < 0) return;
    if ((State().family & kColorModeSam) && chromeChanged_) chromeChanged_();
}

void CCameraModeDlg::UpdateControls() {
    ICam* camera = ColourDriverCamera();
    void* device = Device();
    colour_->Enable(camera || device);
    grey_->Enable(camera || device);
    int32_t grey = kColorModeGreyValue;
    if (camera) {
        if (camera->get_Chrome(&grey) < 0) return;
    } else if (device) {
        grey = framehub_get_chrome(static_cast<FramehubHandle>(device));
    } else if (!DriverCamera()) {
        // A monochrome driver camera shows grey; no camera at all shows nothing.
        return;
    }
    (grey != kColorModeColourValue ? grey_ : colour_)->SetValue(true);
}

void CCameraModeDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (bits & kRunEngineStateHandled) UpdateControls();
}
