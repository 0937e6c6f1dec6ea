// AntiFlickerGroup.cpp - the driver's mains-frequency setting behind three radio buttons.
#include "camera/picture/AntiFlickerGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <iterator>

#include "camera/CameraPane.h"
#include "camera/ExposureGroup.h"
#include "camera/ports/AntiFlickerPort.h"
#include "camera/trigger/TriggerGroup.h"

namespace {

// The driver's values of the three choices, in button order.
constexpr int32_t kHz50 = 1, kHz60 = 0, kHzDc = 2;
constexpr int32_t kHzValues[] = {kHz50, kHz60, kHzDc};
constexpr int kHzIds[] = {kAntiFlicker50Hz, kAntiFlicker60Hz, kAntiFlickerDc};
constexpr const char* kHzLabels[] = {"AC (50 Hz)", "AC (60 Hz)", "DC"};
constexpr int kExplanationWidth = 260;

}  // namespace

CCameraLsDlg::CCameraLsDlg(wxWindow* parent, const CameraGroupContext& context,
                           std::function<void()> exposureChanged)
    : CCameraBaseDlg(parent, context), exposureChanged_(std::move(exposureChanged)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < std::size(kHzIds); ++i) {
        buttons_[i] = new wxRadioButton(this, kHzIds[i], kHzLabels[i], wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        row->Add(buttons_[i], 1, wxALL, 4);
        const int32_t hz = kHzValues[i];
        buttons_[i]->Bind(wxEVT_RADIOBUTTON, [this, hz](wxCommandEvent&) { Choose(hz); });
    }
    column->Add(row, 0, wxEXPAND);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        "The anti-flicker function can remove side-effects that caused by the power-frequency of "
        "illumination "
        "used during imaging, including the flicker-bar exhibited by rolling shutter sensor, and blinking "
        "issue "
        "for global shutter sensor. Exposure time will be limited only to multiples of 10ms for 50HZ, and "
        "multiples of (1000/120) ms for 60HZ.");
    text->Wrap(kExplanationWidth);
    column->Add(text, 0, wxEXPAND | wxALL, 4);
    SetSizer(column);
}

void CCameraLsDlg::UpdateControls() {
    const AntiFlickerPort* camera = Port<AntiFlickerPort>();
    const auto hz = camera ? camera->AntiFlicker() : std::nullopt;
    for (size_t i = 0; i < std::size(kHzIds); ++i) {
        if (hz) buttons_[i]->SetValue(*hz == kHzValues[i]);
        buttons_[i]->Enable(hz.has_value());
    }
}

void CCameraLsDlg::Choose(int32_t hz) {
    AntiFlickerPort* camera = Port<AntiFlickerPort>();
    if (!camera) return;
    camera->SetAntiFlicker(hz);
    if (exposureChanged_) exposureChanged_();
}

const PaneGroupFactory pane_group::kPower{"ids_power", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                              return new CCameraLsDlg(
                                                  b.Area(), b.Context(), [&named = b.Named()] {
                                                      if (named.trigger) named.trigger->OnExposureChanged();
                                                      // The exposure group's refresh after a switch.
                                                      constexpr int kRefreshAfterSwitch = 1;
                                                      if (named.exposure)
                                                          named.exposure->OnRefresh(kRefreshAfterSwitch);
                                                  });
                                          }};
