// ColorAdjustGroup.cpp - hue, saturation, brightness, contrast and gamma of driver and network cameras.
#include "camera/ColorAdjustGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/orielnam/OrielnamParams.h"

namespace {

// Drives five sliders from one table of rows and sends their values to a driver camera or, as
// numbered parameters, to a network camera. The row index ties everything together: table,
// sliders, value texts and the held_ and dragging_ marks use the same order. Ranges are set before
// values are shown, because a slider cannot display a value outside its range. The rows before
// contrast take part only when the camera reports colour. While a network slider is dragged,
// reported values do not move it; the release reads the camera's value back.
struct HsbRowInfo {
    int slider, value;
    const char* label;
    uint32_t para;
    int minimum, maximum, defaultValue;
};
// Rows in the order hue, saturation, brightness, contrast, gamma (gamma's maximum is the setting).
constexpr HsbRowInfo kHsbRows[5] = {
    {kHueSlider, kHueValue, "Hue:", kNetParaHue, -180, 180, 0},
    {kSaturationSlider, kSaturationValue, "Saturation:", kNetParaSaturation, 0, 255, 128},
    {kBrightnessSlider, kBrightnessValue, "Brightness:", kNetParaBrightness, -255, 255, 0},
    {kContrastSlider, kContrastValue, "Contrast:", kNetParaContrast, -255, 255, 0},
    {kGammaSlider, kGammaValue, "Gamma:", kNetParaGamma, 20, 180, 100},
};

}  // namespace

// Lays out label, slider and value text in three columns. The table's ranges serve until SetRanges
// applies the MaxGamma setting and a network camera's limits.
CCameraHSBDlg::CCameraHSBDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* grid = new wxFlexGridSizer(3, 2, 2);
    grid->AddGrowableCol(1);
    for (int row = 0; row < kRowCount; ++row) {
        const HsbRowInfo& r = kHsbRows[row];
        grid->Add(new wxStaticText(this, wxID_ANY, r.label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        sliders_[row] = new wxSlider(this, r.slider, r.defaultValue, r.minimum, r.maximum);
        grid->Add(sliders_[row], 1, wxEXPAND);
        values_[row] = new wxStaticText(this, r.value, "", wxDefaultPosition, wxSize(FromDIP(40), -1));
        grid->Add(values_[row], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
        // The toolkit's last scroll notice comes after the release: only a held slider sets its mark.
        sliders_[row]->Bind(wxEVT_LEFT_DOWN, [this, row](wxMouseEvent& event) {
            // Without Skip the slider would not see the press and could not be dragged.
            event.Skip();
            held_[row] = true;
        });
        sliders_[row]->Bind(wxEVT_LEFT_UP, &CCameraHSBDlg::OnRelease, this);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND);
    column->Add(new wxButton(this, kColorDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 2);
    SetSizer(column);
    // One handler serves all five sliders and finds the row from the event's id.
    Bind(wxEVT_SLIDER, &CCameraHSBDlg::OnSlider, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); }, kColorDefaults);
}

bool CCameraHSBDlg::Colour() const {
    return State().caps[CapColorMode] != 0;
}

int CCameraHSBDlg::MaxGamma() const {
    // A setting of 100 gives 180 and one of 500 gives 400, so the gamma range does not shrink
    // below the table's.
    return std::clamp(ProfileInt("Settings", "MaxGamma", 180), 180, 400);
}

int CCameraHSBDlg::RowOf(int sliderId) const {
    for (int row = 0; row < kRowCount; ++row)
        if (kHsbRows[row].slider == sliderId) return row;
    return -1;
}

// A network camera's own limits win when they form a real range. Equal or reversed limits, or a
// missing parameter, fall back to the table, with MaxGamma as the upper end for gamma.
void CCameraHSBDlg::SetRanges() {
    for (int row = 0; row < kRowCount; ++row) {
        const HsbRowInfo& r = kHsbRows[row];
        const NetCameraParam* p = IsNetwork() ? Para(static_cast<int>(r.para)) : nullptr;
        const int maximum = row == kGamma ? MaxGamma() : r.maximum;
        if (p && p->minimum < p->maximum)
            sliders_[row]->SetRange(p->minimum, p->maximum);
        else
            sliders_[row]->SetRange(r.minimum, maximum);
    }
}

// Changes the display and sends nothing. Gamma is held in hundredths, so 150 reads "1.50".
void CCameraHSBDlg::Show(int row, int32_t value) {
    sliders_[row]->SetValue(value);
    values_[row]->SetLabel(row == kGamma ? wxString::Format("%.2f", value / 100.0)
                                         : wxString::Format("%d", value));
}

// A driver camera takes precedence. A network camera gets the value only if it supports the
// parameter; otherwise it is dropped.
void CCameraHSBDlg::Put(int row, int32_t value) {
    if (ICam* camera = DriverCamera()) {
        switch (row) {
            case kHue:
                camera->put_Hue(value);
                break;
            case kSaturation:
                camera->put_Saturation(value);
                break;
            case kBrightness:
                camera->put_Brightness(value);
                break;
            case kContrast:
                camera->put_Contrast(value);
                break;
            default:
                camera->put_Gamma(value);
                break;
        }
    } else if (IsNetwork() && ParaSupported(static_cast<int>(kHsbRows[row].para))) {
        PutPara(kHsbRows[row].para, value);
    }
}

void CCameraHSBDlg::InitControls() {
    // The ranges come first because Defaults moves the sliders. Defaults also sends the values to
    // an attached camera, so this does more than set up the display.
    SetRanges();
    Defaults();
}

void CCameraHSBDlg::Defaults() {
    std::array<int32_t, kRowCount> values{};
    for (int row = 0; row < kRowCount; ++row)
        values[row] = kHsbRows[row].defaultValue;
    if (DriverCamera()) {
        // A monochrome camera starts at contrast, so hue, saturation and brightness are not sent,
        // although their defaults are displayed below.
        for (int row = Colour() ? 0 : kContrast; row < kRowCount; ++row)
            Put(row, values[row]);
    } else if (IsNetwork()) {
        for (int row = 0; row < kRowCount; ++row) {
            const int para = static_cast<int>(kHsbRows[row].para);
            // The camera's own default replaces the table's, and is displayed even when the
            // parameter is not supported and so not sent.
            if (const NetCameraParam* p = Para(para)) values[row] = p->defaultValue;
            if (ParaSupported(para)) PutPara(kHsbRows[row].para, values[row]);
        }
    }
    for (int row = 0; row < kRowCount; ++row)
        Show(row, values[row]);
}

void CCameraHSBDlg::UpdateControls() {
    const bool attached = DriverCamera() || IsNetwork();
    bool anySupported = false;
    for (int row = 0; row < kRowCount; ++row) {
        // On a monochrome camera this leaves contrast and gamma. A network camera must also
        // support the parameter.
        bool enable = attached && (row >= kContrast || Colour());
        if (IsNetwork()) {
            const bool supported = ParaSupported(static_cast<int>(kHsbRows[row].para));
            anySupported = anySupported || supported;
            enable = enable && supported;
        }
        sliders_[row]->Enable(enable);
    }
    // For a network camera the button needs at least one supported parameter, or it would have
    // nothing to send.
    EnableItems({kColorDefaults}, DriverCamera() || (IsNetwork() && anySupported));
    SetRanges();
    if (attached) RefreshValues(false);
}

// Reads all rows back from the camera; a reset and a plain refresh are treated alike.
void CCameraHSBDlg::RefreshValues(bool) {
    ICam* camera = DriverCamera();
    if (!camera && !IsNetwork()) return;
    // The table's defaults, displayed for a row that is not read or whose read stores nothing.
    std::array<int32_t, kRowCount> values{0, 128, 0, 0, 100};
    auto read = [&](int row) {
        if (camera) {
            switch (row) {
                case kHue:
                    camera->get_Hue(&values[row]);
                    break;
                case kSaturation:
                    camera->get_Saturation(&values[row]);
                    break;
                case kBrightness:
                    camera->get_Brightness(&values[row]);
                    break;
                case kContrast:
                    camera->get_Contrast(&values[row]);
                    break;
                default:
                    camera->get_Gamma(&values[row]);
                    break;
            }
        } else {
            GetPara(kHsbRows[row].para, &values[row]);
        }
    };
    for (int row = 0; row < kRowCount; ++row) {
        // Colour rows of a monochrome camera are not read; they show the network parameter's
        // default or the starting value above.
        if (row < kContrast && !Colour()) {
            if (const NetCameraParam* p = IsNetwork() ? Para(static_cast<int>(kHsbRows[row].para)) : nullptr)
                values[row] = p->defaultValue;
        } else {
            read(row);
        }
        Show(row, values[row]);
    }
}

void CCameraHSBDlg::OnSlider(wxCommandEvent& event) {
    const int row = RowOf(event.GetId());
    if (row < 0) return;
    const int32_t value = sliders_[row]->GetValue();
    values_[row]->SetLabel(row == kGamma ? wxString::Format("%.2f", value / 100.0)
                                         : wxString::Format("%d", value));
    // The text has already followed the slider, but a colour value does not go to a monochrome
    // camera.
    if (row < kContrast && !Colour()) return;
    // Set before Put, so that a value reported in answer cannot move the slider under the mouse.
    // Keyboard changes leave held_ false and set no mark.
    if (IsNetwork() && ParaSupported(static_cast<int>(kHsbRows[row].para))) dragging_[row] = held_[row];
    Put(row, value);
}

void CCameraHSBDlg::OnRelease(wxMouseEvent& event) {
    event.Skip();
    auto* slider = dynamic_cast<wxSlider*>(event.GetEventObject());
    const int row = slider ? RowOf(slider->GetId()) : -1;
    if (row < 0) return;
    held_[row] = false;
    // Cleared before the early return, so the mark cannot stick and block later reports.
    dragging_[row] = false;
    const int para = static_cast<int>(kHsbRows[row].para);
    if (!IsNetwork() || !ParaSupported(para)) return;
    int32_t value = Para(para) ? Para(para)->defaultValue : kHsbRows[row].defaultValue;
    // Reports were ignored during the drag, so the value the camera really holds is fetched now.
    // If the read fails, the slider stays where it was released.
    if (GetPara(kHsbRows[row].para, &value) && !dragging_[row]) Show(row, value);
}

// Updates the row of the reported parameter unless it is being dragged; parameters without a row
// here are ignored.
void CCameraHSBDlg::OnNetParaChanged(int para, int32_t value) {
    for (int row = 0; row < kRowCount; ++row)
        if (static_cast<int>(kHsbRows[row].para) == para && !dragging_[row]) Show(row, value);
}

const PaneGroupFactory pane_group::kColourAdjust{"ids_coloradjust", MakePlainGroup<CCameraHSBDlg>};
