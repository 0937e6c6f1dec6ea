// CoolingGroups.cpp - the cooler, fan and heater of a driver camera: the cooling and heating groups.
#include "camera/CoolingGroups.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "camera/ports/CoolerPort.h"
#include "camera/ports/OptionPort.h"
#include "driver/include/ModelFlags.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr int32_t kCoolDefaultMin = -500;  // tenths of a degree Celsius
constexpr int32_t kCoolDefaultMax = 400;

double CoolDisplayDegrees(int32_t tenths, bool celsius) {
    const double c = tenths / 10.0;
    return celsius ? c : c * 1.8 + 32;
}

wxString CoolLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

void CoolWarn(wxWindow* parent, wxWindow* focus, const wxString& text) {
    if (focus) focus->SetFocus();
    wxGenericMessageDialog box(wxGetTopLevelParent(parent), text,
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_WARNING);
    box.ShowModal();
}

}  // namespace

bool ParseCoolerTarget(const std::string& text, bool celsius, int32_t* tenths, bool* empty) {
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    *empty = trimmed.find_first_not_of(" \t") == std::string::npos;
    if (*empty) return false;
    const bool negative = trimmed[0] == '-';
    double value = 0;
    if (ParseDecimalEntry(trimmed.substr(negative ? 1 : 0), &value) != EntryVerdict::Number) return false;
    if (negative) value = -value;
    const double c = celsius ? value * 10 : (value - 32) / 1.8 * 10;
    // Rounded to a millionth first, so 14 degrees Fahrenheit is -100 tenths and not -99.99999...; far
    // outside every range stays outside rather than wrapping.
    *tenths = static_cast<int32_t>(std::clamp(std::trunc(std::round(c * 1e6) / 1e6), -1e9, 1e9));
    return true;
}

std::string CoolerPowerText(int32_t voltage, int32_t maximum) {
    const int32_t v = std::min(voltage, maximum);
    return wxString::Format("%.1f%%", std::min(100.0, v * 100.0 / maximum)).utf8_string();
}

CCameraCoolDlg::CCameraCoolDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), timer_(this, 1) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* tec = new wxStaticBoxSizer(wxVERTICAL, this, "TEC");
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    on_ = new wxRadioButton(tec->GetStaticBox(), kCoolOn, "On", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    off_ = new wxRadioButton(tec->GetStaticBox(), kCoolOff, "Off");
    radios->Add(on_, 1);
    radios->Add(off_, 1);
    tec->Add(radios, 0, wxEXPAND | wxALL, 2);
    targetLabel_ = new wxStaticText(tec->GetStaticBox(), kCoolTargetLabel, "Target Temperature:");
    tec->Add(targetLabel_, 0, wxLEFT | wxTOP, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    target_ = new wxTextCtrl(tec->GetStaticBox(), kCoolTarget, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_PROCESS_ENTER);
    row->Add(target_, 1, wxRIGHT, 2);
    row->Add(new wxButton(tec->GetStaticBox(), kCoolApply, "Apply"), 0);
    tec->Add(row, 0, wxEXPAND | wxALL, 2);
    auto* powerRow = new wxBoxSizer(wxHORIZONTAL);
    powerRow->Add(new wxStaticText(tec->GetStaticBox(), 1190, "Power:"), 0, wxRIGHT, 4);
    power_ = new wxStaticText(tec->GetStaticBox(), kCoolPower, "%");
    powerRow->Add(power_, 1);
    tec->Add(powerRow, 0, wxEXPAND | wxALL, 2);
    column->Add(tec, 0, wxEXPAND | wxALL, 2);
    auto* fanBox = new wxStaticBoxSizer(wxVERTICAL, this, "Fan");
    fan_ = new wxSlider(fanBox->GetStaticBox(), kCoolFan, 0, 0, 1);
    fanBox->Add(fan_, 0, wxEXPAND);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    ends->Add(new wxStaticText(fanBox->GetStaticBox(), wxID_ANY, "Off"), 1);
    ends->Add(new wxStaticText(fanBox->GetStaticBox(), 1314, "High"), 0);
    fanBox->Add(ends, 0, wxEXPAND);
    column->Add(fanBox, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);
    on_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SwitchCooler(true); });
    off_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SwitchCooler(false); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyTarget(); }, kCoolApply);
    target_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyTarget(); });
    target_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        targetEdited_ = true;
        if (on_->GetValue()) EnableItems({kCoolApply}, true);
    });
    fan_->Bind(wxEVT_SLIDER, &CCameraCoolDlg::OnFan, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // A hidden (collapsed) group does not poll.
        if (IsShownOnScreen() && (Flags() & ModelFlag::kTec)) ShowPower();
    });
}

uint64_t CCameraCoolDlg::Flags() const {
    return Port<CoolerPort>() ? State().model.flag : 0;
}

void CCameraCoolDlg::InitControls() {
    EnableItems({kCoolApply}, false);
    labelText_ = targetLabel_->GetLabel();
    ShowUnit();
    timer_.Start(2000);
}

void CCameraCoolDlg::ShowUnit() {
    wxString label = labelText_;
    const int colon = label.Find(':');
    if (colon != wxNOT_FOUND)
        label.insert(colon,
                     wxString::Format("(%s)", CoolLingo(Celsius() ? "ids_ucelsius" : "ids_ufahrenheit")));
    targetLabel_->SetLabel(label);
    ShowTarget();
}

void CCameraCoolDlg::ShowTarget() {
    CoolerPort* camera = Port<CoolerPort>();
    int32_t tenths = 0;
    if (!camera || camera->GetCoolerTarget(&tenths) < 0) return;
    target_->ChangeValue(wxString::Format("%.1f", CoolDisplayDegrees(tenths, Celsius())));
}

void CCameraCoolDlg::ReadFan() {
    CoolerPort* camera = Port<CoolerPort>();
    int32_t speed = 0;
    if (camera && camera->GetFan(&speed) < 0) speed = 0;
    fan_->SetValue(speed);
}

void CCameraCoolDlg::UpdateControls() {
    CoolerPort* camera = Port<CoolerPort>();
    const uint64_t flags = Flags();
    if (camera && (flags & ModelFlag::kFan)) {
        fan_->Enable();
        fan_->SetRange(0, std::max(1, camera->FanMaxSpeed()));
        ReadFan();
    } else {
        fan_->Disable();
    }
    int32_t on = 0;
    bool radios = false;
    if ((flags & ModelFlag::kCooler) && (flags & ModelFlag::kTec)) {
        if (camera->GetCooler(&on) < 0) on = 0;
        ShowTarget();
        radios = true;
    } else if (flags & ModelFlag::kCooler) {
        on = 1;
    }
    on_->SetValue(on != 0);
    off_->SetValue(on == 0);
    on_->Enable(radios);
    off_->Enable(radios);
    if (radios) {
        target_->Enable(on != 0);
    } else {
        target_->ChangeValue(wxString());
        target_->Disable();
    }
    EnableItems({kCoolApply}, false);
    ShowPower();
}

void CCameraCoolDlg::ShowPower() {
    CoolerPort* camera = Port<CoolerPort>();
    const uint64_t flags = Flags();
    if (!camera) {
        power_->SetLabel(wxString());
    } else if (flags & ModelFlag::kTec) {
        int32_t on = 0, maximum = 0, voltage = 0;
        if (camera->GetCooler(&on) >= 0 && on == 0) {
            power_->SetLabel("0%");
        } else if (const OptionPort* options = Port<OptionPort>();
                   options && options->GetOption(ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX, &maximum) >= 0 &&
                   maximum >= 1 && options->GetOption(ZENVOYCAM_OPTION_TEC_VOLTAGE, &voltage) >= 0) {
            power_->SetLabel(wxString::FromUTF8(CoolerPowerText(voltage, maximum)));
        }
    } else if (flags & ModelFlag::kCooler) {
        power_->SetLabel("100%");
    } else {
        power_->SetLabel(wxString());
    }
}

void CCameraCoolDlg::SwitchCooler(bool on) {
    CoolerPort* camera = Port<CoolerPort>();
    if (!camera || !(Flags() & ModelFlag::kTec)) return;
    camera->SetCooler(on ? 1 : 0);
    target_->Enable(on);
    EnableItems({kCoolApply}, on && targetEdited_);
    // The cooler may change the fan's speed.
    if (Flags() & ModelFlag::kFan) ReadFan();
    ShowPower();
}

void CCameraCoolDlg::ApplyTarget() {
    CoolerPort* camera = Port<CoolerPort>();
    if (camera && (Flags() & (ModelFlag::kTec | ModelFlag::kCooler))) {
        int32_t tenths = 0;
        bool empty = false;
        const bool celsius = Celsius();
        if (ParseCoolerTarget(target_->GetValue().utf8_string(), celsius, &tenths, &empty)) {
            int32_t low = kCoolDefaultMin, high = kCoolDefaultMax, range = 0;
            if (const OptionPort* options = Port<OptionPort>();
                options && options->GetOption(ZENVOYCAM_OPTION_TECTARGET_RANGE, &range) >= 0) {
                high = static_cast<int16_t>(static_cast<uint32_t>(range) >> 16);
                low = static_cast<int16_t>(range & 0xFFFF);
            }
            if (tenths < low || tenths > high)
                CoolWarn(this, target_,
                         wxString::Format(CoolLingo("ids_tecoutofrange"), CoolDisplayDegrees(low, celsius),
                                          CoolDisplayDegrees(high, celsius)));
            else
                camera->SetCoolerTarget(tenths);
        } else if (!empty) {
            CoolWarn(this, target_, CoolLingo("ids_inputv"));
        }
    }
    EnableItems({kCoolApply}, false);
    targetEdited_ = false;
}

void CCameraCoolDlg::OnFan(wxCommandEvent&) {
    CoolerPort* camera = Port<CoolerPort>();
    if (!camera) return;
    camera->SetFan(fan_->GetValue());
    if (!(Flags() & ModelFlag::kTec)) return;
    int32_t on = 1;
    if (camera->GetCooler(&on) < 0) on = 1;
    on_->SetValue(on != 0);
    off_->SetValue(on == 0);
    target_->Enable(on != 0);
}

CCameraHeatDlg::CCameraHeatDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    level_ = new wxSlider(this, kCoolFan, 0, 0, 1);
    column->Add(level_, 0, wxEXPAND | wxALL, 2);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    ends->Add(new wxStaticText(this, wxID_ANY, "Off"), 1);
    ends->Add(new wxStaticText(this, 1314, "High"), 0);
    column->Add(ends, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    SetSizer(column);
    level_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        if (OptionPort* camera = Port<OptionPort>())
            camera->PutOption(ZENVOYCAM_OPTION_HEAT, level_->GetValue());
    });
}

void CCameraHeatDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t maximum = 0, level = 0;
    if (!camera || !(State().model.flag & ModelFlag::kHeater)) {
        level_->Disable();
        return;
    }
    level_->Enable();
    if (camera->GetOption(ZENVOYCAM_OPTION_HEAT_MAX, &maximum) < 0) maximum = 0;
    if (camera->GetOption(ZENVOYCAM_OPTION_HEAT, &level) < 0) level = 0;
    level_->SetRange(0, std::max(1, maximum));
    level_->SetValue(level);
}

const PaneGroupFactory pane_group::kCool{"ids_cool", MakePlainGroup<CCameraCoolDlg>};

const PaneGroupFactory pane_group::kHeat{"ids_heat", MakePlainGroup<CCameraHeatDlg>};
