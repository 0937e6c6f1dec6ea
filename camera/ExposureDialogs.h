// ExposureDialogs.h - the exposure-time and gain entry dialogs of the exposure groups.
#pragma once

// Small modal dialogs in which the user types an exposure time or a gain. Each shows the allowed
// range, accepts only a value inside it and leaves it in `result` after wxID_OK; a wrong entry keeps
// the dialog open with the focus on the field and one information message.

#include <wx/dialog.h>

#include <cstdint>

class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

// Field ids shared by the dialogs.
enum ExposureDialogId : int {
    kEntryRangeLine = 1410,
    kEntryMilliseconds = 1039,
    kEntrySeconds = 1434,
    kEntryMicroseconds = 1435,
    kEntryUpDown = 1149,
    kEntrySecondsUpDown = 1431,
    kEntryMicrosecondsUpDown = 1154,
};

// Exposure in microseconds typed as milliseconds with decimals (ranges below 10 s).
class CExposureTimeDlg : public wxDialog {
  public:
    CExposureTimeDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum, uint32_t current);
    uint32_t result = 0;

  private:
    // Reads the field; with `tell` each failure is shown. The value in microseconds on success.
    bool ParseEntry(bool tell, uint32_t* value);
    void OnOk(wxCommandEvent& event);
    void OnSpin(wxSpinEvent& event);
    void OnEdit(wxCommandEvent& event);

    uint32_t minimum_, maximum_;
    wxTextCtrl* edit_;
    wxSpinButton* spin_;
};

// Exposure in microseconds typed as seconds, milliseconds and microseconds (ranges of 10 s or more).
class CExposureTimeSecDlg : public wxDialog {
  public:
    CExposureTimeSecDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum, uint32_t current);
    uint32_t result = 0;

  private:
    void OnOk(wxCommandEvent& event);

    uint32_t minimum_, maximum_;
};

// Gain in the camera's unit.
class CGainDlg : public wxDialog {
  public:
    CGainDlg(wxWindow* parent, uint16_t minimum, uint16_t maximum, uint16_t current);
    uint16_t result = 0;

  private:
    void OnOk(wxCommandEvent& event);

    uint16_t minimum_, maximum_;
};
