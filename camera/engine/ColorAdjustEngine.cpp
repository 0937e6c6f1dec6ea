// ColorAdjustEngine.cpp - colour adjustment of engine devices and UVC-style network cameras.
#include "camera/engine/ColorAdjustEngine.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ColorAdjustGroup.h"
#include "camera/RunModeFlags.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

struct EngineHsbRow {
    int slider, value;
    const char* label;
    uint32_t para;                           // network parameter
    int32_t his;                             // his property
    int32_t amp;                             // amplifier property
    int32_t minimum, maximum, defaultValue;  // used when the camera gives none
};
// Hue, saturation, brightness, contrast, gamma.
constexpr EngineHsbRow kEngineHsbRows[5] = {
    {kHueSlider, kHueValue, "Hue:", kNetParaHue, 31, kAmpHue, -180, 180, 0},
    {kSaturationSlider, kSaturationValue, "Saturation:", kNetParaSaturation, 23, kAmpSaturation, 0, 255, 128},
    {kBrightnessSlider, kBrightnessValue, "Brightness:", kNetParaBrightness, 26, kAmpBrightness, -255, 255,
     0},
    {kContrastSlider, kContrastValue, "Contrast:", kNetParaContrast, 25, kAmpContrast, -255, 255, 0},
    {kGammaSlider, kGammaValue, "Gamma:", kNetParaGamma, 24, kAmpGamma, 20, 180, 100},
};

struct FbsHsbRow {
    int slider, value;
    const char* label;
    int32_t property, maximum, defaultValue;
};
// Saturation, contrast, gamma (each from 0).
constexpr FbsHsbRow kFbsHsbRows[3] = {
    {kSaturationSlider, kSaturationValue, "Saturation:", 66, 15, 8},
    {kContrastSlider, kContrastValue, "Contrast:", 67, 15, 8},
    {kGammaSlider, kGammaValue, "Gamma:", 72, 63, 32},
};

// One labelled slider row with its value text on the right.
void AddEngineHsbRow(wxWindow* parent, wxFlexGridSizer* grid, int sliderId, int valueId, const char* label,
                     wxSlider** slider, wxStaticText** value) {
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    *slider = new wxSlider(parent, sliderId, 0, 0, 1);
    grid->Add(*slider, 1, wxEXPAND);
    *value = new wxStaticText(parent, valueId, "", wxDefaultPosition, wxSize(parent->FromDIP(40), -1));
    grid->Add(*value, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
}

wxBoxSizer* EngineHsbColumn(wxWindow* parent, wxFlexGridSizer* grid) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND);
    column->Add(new wxButton(parent, kColorDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 2);
    return column;
}

}  // namespace

CCameraHSBUvcDlg::CCameraHSBUvcDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* grid = new wxFlexGridSizer(3, 2, 2);
    grid->AddGrowableCol(1);
    for (int row = 0; row < kRowCount; ++row) {
        const EngineHsbRow& r = kEngineHsbRows[row];
        AddEngineHsbRow(this, grid, r.slider, r.value, r.label, &sliders_[row], &values_[row]);
        // The mouse holds the slider from the press to the release; the toolkit's last scroll notice
        // comes after the release and sets no mark.
        sliders_[row]->Bind(wxEVT_LEFT_DOWN, [this, row](wxMouseEvent& event) {
            event.Skip();
            held_[row] = true;
        });
        sliders_[row]->Bind(wxEVT_LEFT_UP, [this, row](wxMouseEvent& event) {
            event.Skip();
            OnRelease(row);
        });
    }
    SetSizer(EngineHsbColumn(this, grid));
    Bind(wxEVT_SLIDER, &CCameraHSBUvcDlg::OnSlider, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); }, kColorDefaults);
}

bool CCameraHSBUvcDlg::EngineDevice() const {
    return State().kind == CameraEngine && State().captureHandle && !(State().family & kFamilyFbs);
}

IVideoProcAmp* CCameraHSBUvcDlg::Amplifier() const {
    if (!EngineDevice()) return nullptr;
    return static_cast<IVideoProcAmp*>(
        framehub_get_interface(static_cast<FramehubHandle>(State().captureHandle), kIidVideoProcAmp));
}

void CCameraHSBUvcDlg::Show(int row, int32_t value) {
    sliders_[row]->SetValue(value);
    values_[row]->SetLabel(wxString::Format("%d", value));
}

void CCameraHSBUvcDlg::InitControls() {
    for (int row = 0; row < kRowCount; ++row)
        sliders_[row]->SetRange(kEngineHsbRows[row].minimum, kEngineHsbRows[row].maximum);
    Defaults();
}

void CCameraHSBUvcDlg::EnableRows() {
    bool any = false;
    for (int row = 0; row < kRowCount; ++row) {
        sliders_[row]->Enable(supported_[row] && (row >= kContrast || Colour()));
        any = any || supported_[row];
    }
    EnableItems({kColorDefaults}, any);
}

void CCameraHSBUvcDlg::UpdateControls() {
    supported_ = {};
    defaults_ = {};
    if (EngineDevice()) {
        LoadFromDevice();
    } else if (IsNetwork()) {
        LoadFromNetwork();
    } else {
        for (wxSlider* slider : sliders_)
            slider->Enable(false);
        EnableItems({kColorDefaults}, false);
    }
}

void CCameraHSBUvcDlg::LoadFromDevice() {
    supported_ = {};
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    IVideoProcAmp* amp = (State().family & kFamilyHis10) ? nullptr : Amplifier();
    for (int row = 0; row < kRowCount; ++row) {
        const EngineHsbRow& r = kEngineHsbRows[row];
        int32_t minimum = r.minimum, maximum = r.maximum, defaultValue = r.defaultValue, step = 0, flags = 0;
        if (State().family & kFamilyHis10) {
            const bool ranged = framehub_range_his(handle, r.his, &minimum, &maximum, &defaultValue) >= 0;
            if (!ranged) minimum = r.minimum, maximum = r.maximum, defaultValue = r.defaultValue;
            supported_[row] = row != kHue || (ranged && minimum < maximum);
        } else if (!(His() && (row == kHue || row == kBrightness)) && amp) {
            supported_[row] =
                amp->getRange_Property(r.amp, &minimum, &maximum, &step, &defaultValue, &flags) >= 0 &&
                flags == 2;
        }
        if (supported_[row] && minimum < maximum) {
            sliders_[row]->SetRange(minimum, maximum);
            defaults_[row] = defaultValue;
        } else {
            sliders_[row]->SetRange(r.minimum, r.maximum);
            defaults_[row] = r.defaultValue;
            if (!supported_[row]) Show(row, r.defaultValue);
        }
    }
    EnableRows();
    if (!Colour())
        for (int row = kHue; row < kContrast; ++row)
            Show(row, kEngineHsbRows[row].defaultValue);
    if (His()) {
        ReadHis();
        return;
    }
    for (int row = Colour() ? 0 : kContrast; row < kRowCount; ++row) {
        int32_t value = 0, flags = 0;
        if (supported_[row] && amp && amp->get_Property(kEngineHsbRows[row].amp, &value, &flags) >= 0)
            Show(row, value);
    }
}

// A his device's current values, each shown whatever the read returns.
void CCameraHSBUvcDlg::ReadHis() {
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    for (int row = Colour() ? 0 : kContrast; row < kRowCount; ++row) {
        if (!supported_[row]) continue;
        int32_t value = kEngineHsbRows[row].defaultValue;
        framehub_get_his(handle, kEngineHsbRows[row].his, &value);
        Show(row, value);
    }
}

void CCameraHSBUvcDlg::LoadFromNetwork() {
    for (int row = 0; row < kRowCount; ++row) {
        const EngineHsbRow& r = kEngineHsbRows[row];
        const NetCameraParam* p = Para(static_cast<int>(r.para));
        supported_[row] = p && p->unsupported == 0;
        if (supported_[row] && p->minimum < p->maximum) {
            sliders_[row]->SetRange(p->minimum, p->maximum);
            defaults_[row] = p->defaultValue;
        } else {
            sliders_[row]->SetRange(r.minimum, r.maximum);
            defaults_[row] = supported_[row] ? p->defaultValue : r.defaultValue;
            if (!supported_[row]) Show(row, r.defaultValue);
        }
    }
    EnableRows();
    for (int row = 0; row < kRowCount; ++row) {
        int32_t value = kEngineHsbRows[row].defaultValue;
        if (row < kContrast && !Colour()) {
            Show(row, value);
            continue;
        }
        if (!supported_[row]) continue;
        GetPara(kEngineHsbRows[row].para, &value);
        Show(row, value);
    }
}

void CCameraHSBUvcDlg::Put(int row, int32_t value) {
    if (EngineDevice()) {
        if (His())
            framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kEngineHsbRows[row].his,
                             value);
        else if (IVideoProcAmp* amp = Amplifier())
            amp->put_Property(kEngineHsbRows[row].amp, value, 2);
    } else if (IsNetwork()) {
        PutPara(kEngineHsbRows[row].para, value);
    }
}

void CCameraHSBUvcDlg::Defaults() {
    const bool attached = EngineDevice() || IsNetwork();
    for (int row = 0; row < kRowCount; ++row) {
        if (attached && supported_[row]) {
            Put(row, defaults_[row]);
            Show(row, defaults_[row]);
        } else {
            Show(row, kEngineHsbRows[row].defaultValue);
        }
    }
}

void CCameraHSBUvcDlg::OnSlider(wxCommandEvent& event) {
    for (int row = 0; row < kRowCount; ++row) {
        if (event.GetEventObject() != sliders_[row]) continue;
        const int32_t value = sliders_[row]->GetValue();
        values_[row]->SetLabel(wxString::Format("%d", value));
        if (!supported_[row] || (row < kContrast && !Colour())) return;
        if (IsNetwork()) dragging_[row] = held_[row];
        Put(row, value);
    }
}

void CCameraHSBUvcDlg::OnRelease(int row) {
    held_[row] = false;
    dragging_[row] = false;
    if (!IsNetwork() || !supported_[row]) return;
    int32_t value = defaults_[row];
    if (GetPara(kEngineHsbRows[row].para, &value) && !dragging_[row]) Show(row, value);
}

void CCameraHSBUvcDlg::OnNetParaChanged(int para, int32_t value) {
    for (int row = 0; row < kRowCount; ++row)
        if (static_cast<int>(kEngineHsbRows[row].para) == para && !dragging_[row]) Show(row, value);
}

void CCameraHSBUvcDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    if (EngineDevice() && (changed & kRunRereadEvents)) LoadFromDevice();
}

void CCameraHSBUvcDlg::RefreshValues(bool) {
    if (EngineDevice() && (State().family & kFamilyHis10)) ReadHis();
}

CCameraHSBFbsDlg::CCameraHSBFbsDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* grid = new wxFlexGridSizer(3, 2, 2);
    grid->AddGrowableCol(1);
    for (int row = 0; row < 3; ++row) {
        const FbsHsbRow& r = kFbsHsbRows[row];
        AddEngineHsbRow(this, grid, r.slider, r.value, r.label, &sliders_[row], &values_[row]);
    }
    SetSizer(EngineHsbColumn(this, grid));
    Bind(wxEVT_SLIDER, &CCameraHSBFbsDlg::OnSlider, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); }, kColorDefaults);
}

bool CCameraHSBFbsDlg::Fbs() const {
    return State().kind == CameraEngine && State().captureHandle && (State().family & kFamilyFbs);
}

void CCameraHSBFbsDlg::Show(int row, int32_t value) {
    sliders_[row]->SetValue(value);
    values_[row]->SetLabel(wxString::Format("%d", value));
}

void CCameraHSBFbsDlg::InitControls() {
    for (int row = 0; row < 3; ++row)
        sliders_[row]->SetRange(0, kFbsHsbRows[row].maximum);
    Defaults();
}

void CCameraHSBFbsDlg::Defaults() {
    for (int row = 0; row < 3; ++row) {
        Show(row, kFbsHsbRows[row].defaultValue);
        if (Fbs())
            framehub_put_fbs(static_cast<FramehubHandle>(State().captureHandle), kFbsHsbRows[row].property,
                             kFbsHsbRows[row].defaultValue);
    }
}

void CCameraHSBFbsDlg::Read() {
    for (int row = 0; row < 3; ++row) {
        int32_t value = kFbsHsbRows[row].defaultValue;
        if (framehub_get_fbs(static_cast<FramehubHandle>(State().captureHandle), kFbsHsbRows[row].property,
                             &value) >= 0)
            Show(row, value);
    }
}

void CCameraHSBFbsDlg::UpdateControls() {
    const bool fbs = Fbs();
    for (wxSlider* slider : sliders_)
        slider->Enable(fbs);
    EnableItems({kColorDefaults}, fbs);
    if (fbs) Read();
}

void CCameraHSBFbsDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    if (Fbs() && (changed & kRunRereadEvents)) Read();
}

void CCameraHSBFbsDlg::OnSlider(wxCommandEvent& event) {
    if (!Fbs()) return;
    for (int row = 0; row < 3; ++row) {
        if (event.GetEventObject() != sliders_[row]) continue;
        const int32_t value = sliders_[row]->GetValue();
        values_[row]->SetLabel(wxString::Format("%d", value));
        framehub_put_fbs(static_cast<FramehubHandle>(State().captureHandle), kFbsHsbRows[row].property,
                         value);
    }
}

const PaneGroupFactory pane_group::kColourAdjustUvc{"ids_coloradjust", MakePlainGroup<CCameraHSBUvcDlg>};

const PaneGroupFactory pane_group::kColourAdjustFbs{"ids_coloradjust", MakePlainGroup<CCameraHSBFbsDlg>};
