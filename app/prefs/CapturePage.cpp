// CapturePage.cpp - the capture page's controls, its DPI check and what Apply writes.
#include "app/prefs/CapturePage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "app/FrameMessage.h"
#include "app/Profile.h"
#include "app/chrome/LookTexts.h"
#include "app/live/VideoFrame.h"
#include "platform/framehub/FramehubMarkers.h"

namespace {

// An unsigned decimal integer with nothing after it.
bool ReadCaptureDpi(const wxString& text, unsigned long& value) {
    const std::string digits = text.utf8_string();
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtoul(digits.c_str(), &end, 10);
    return *end == '\0' && value <= 0xFFFFFFFFul;
}

}  // namespace

CCapturePage::CCapturePage(wxWindow* parent, Profile& profile)
    : CPreferencePage(parent, "ids_capture"), profile_(profile) {}

wxCheckBox* CCapturePage::AddCheck(int id, const wxString& text, const char* value, int def) {
    auto* box = new wxCheckBox(this, id, text);
    box->SetValue(profile_.GetInt("Settings", value, def) != 0);
    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    return box;
}

void CCapturePage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Capture with Measurement:"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    measurement_ = new wxChoice(this, 1143);
    for (const char* key : {"ids_merge", "ids_yes", "ids_no"})
        measurement_->Append(LookText(key));
    measurement_->SetSelection(profile_.GetClamped("Settings", "CaptureWithMeasurement", 1, 0, 2));
    measurement_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetModified(); });
    row->Add(measurement_);
    column->Add(row, 0, wxALL, 8);

    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Set the DPI of the captured image to:"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    const int64_t dpi = profile_.ReadInt("Settings", "CaptureDPI").value_or(0);
    dpi_ = new wxTextCtrl(this, 1041, wxString::Format("%u", unsigned(dpi)));
    dpi_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(); });
    row->Add(dpi_);
    dpiSpin_ =
        new wxSpinButton(this, 1149, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    dpiSpin_->SetRange(0, 2147483647);
    dpiSpin_->SetValue(int(std::min<int64_t>(dpi & 0x7FFFFFFF, 2147483647)));
    dpiSpin_->Bind(wxEVT_SPIN,
                   [this](wxSpinEvent& e) { dpi_->SetValue(wxString::Format("%d", e.GetPosition())); });
    row->Add(dpiSpin_);
    column->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    // Kept by the capture engine, not in the settings.
    marker_ = new wxCheckBox(this, 1059, "Capture with Marker and Watermark");
    marker_->SetValue(marker_get_captureafter() != 0);
    marker_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    column->Add(marker_, 0, wxLEFT | wxBOTTOM, 8);
    grid_ = AddCheck(1067, "Capture with grids", "CaptureWithGrid", 0);
    column->Add(grid_, 0, wxLEFT | wxBOTTOM, 8);
    focusNew_ = AddCheck(1069, LookText("ids_fnew"), "FousNew", 1);
    column->Add(focusNew_, 0, wxLEFT | wxBOTTOM, 8);
    mono_ = AddCheck(1066,
                     "Save captured images of monochrome cameras as single channel (gray scale image) files\n"
                     "(Save storage space)",
                     "CaptureMono", 1);
    column->Add(mono_, 0, wxLEFT | wxBOTTOM, 8);
    rgb48_ =
        AddCheck(1172, "Automatically set the capture format to RGB48 when the bitdepth is greater than 8",
                 "CaptureRGB48", 1);
    column->Add(rgb48_, 0, wxLEFT | wxBOTTOM, 8);
    SetSizer(column);
    SetModified(false);
}

bool CCapturePage::OnApply() {
    if (!dpi_) return true;
    unsigned long dpi = 0;
    if (!ReadCaptureDpi(dpi_->GetValue(), dpi)) {
        dpi_->SetFocus();
        wxMessageBox(LookText("ids_integerinvalid"), wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION,
                     this);
        return false;
    }
    profile_.WriteInt("Settings", "CaptureDPI", int64_t(dpi));
    profile_.WriteInt("Settings", "CaptureWithMeasurement", std::max(0, measurement_->GetSelection()));
    marker_set_captureafter(marker_->GetValue() ? 1 : 0);
    profile_.WriteInt("Settings", "CaptureWithGrid", grid_->GetValue() ? 1 : 0);
    profile_.WriteInt("Settings", "FousNew", focusNew_->GetValue() ? 1 : 0);
    profile_.WriteInt("Settings", "CaptureMono", mono_->GetValue() ? 1 : 0);
    profile_.WriteInt("Settings", "CaptureRGB48", rgb48_->GetValue() ? 1 : 0);
    if (CVideoFrame* live = ActiveVideoFrame()) PostFrameMessage(live, kMsgOverlaySettingsChanged, 3, 0);
    SetModified(false);
    return true;
}
