// EngineExposureDialogs.h - exposure-time entry of the engine's fbs, his and sam devices.
#pragma once

// fbs and his devices take whole milliseconds; sam devices take microseconds typed as milliseconds
// with up to three decimals, which are truncated.

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxSpinButton;
class wxTextCtrl;

class CExposureTimeFbsHisDlg : public wxDialog {
  public:
    // Milliseconds.
    CExposureTimeFbsHisDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum, uint32_t current);
    uint32_t result = 0;

  private:
    void OnOk(wxCommandEvent& event);

    uint32_t minimum_, maximum_;
    wxTextCtrl* edit_;
    wxSpinButton* spin_;
};

class CExposureTimeSamDlg : public wxDialog {
  public:
    // Microseconds.
    CExposureTimeSamDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum, uint32_t current);
    uint32_t result = 0;

  private:
    void OnOk(wxCommandEvent& event);

    uint32_t minimum_, maximum_;
    wxTextCtrl* edit_;
};

// Microseconds as milliseconds with at most three decimals, trailing zeros dropped ("1.5", "12").
std::string SamMillisecondsText(uint32_t microseconds);
