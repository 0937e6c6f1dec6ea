// AeOptionDlg.h - the auto-exposure options of a driver camera: one dialog or a five-page sheet.
#pragma once

// The driver's auto exposure beyond on/off and target: which of exposure time and gain it may change,
// their upper limits, the threshold, the peak mode, damping and the over-exposure policy. The values
// live in the camera; the profile remembers the last peak and over-exposure percentages.

#include <wx/dialog.h>
#include <wx/propdlg.h>

#include <cstdint>

#include "driver/include/zenvoycam.h"

class SettingsStore;
class wxPanel;

// The default maximum gain the driver library reports at start-up (0 counts as 500).
void SetDefaultAeMaxGain(uint16_t gain);
uint16_t DefaultAeMaxGain();

enum AeOptionId : int {
    kAePolicyBox = 1145,
    kAePolicy0 = 1197,
    kAePolicy1 = 1207,
    kAePolicy2 = 1206,
    kAePolicy3 = 1029,
    kAePeakOn = 1221,
    kAePeakOff = 1209,
    kAePercent = 1057,
    kAePercentUpDown = 1353,
    kAeTips = 1186,
    kAeRangeBox = 1336,
    kAeTimeLabel = 1055,
    kAeTime = 1039,
    kAeTimeUpDown = 1149,
    kAeTimeHint = 1141,
    kAeGainLabel = 1327,
    kAeGain = 1041,
    kAeGainUpDown = 1167,
    kAeGainHint = 1177,
    kAeThreshold = 1050,
    kAeThresholdUpDown = 1448,
    kAeThresholdHint = 1182,
    kAeDefaults = 1092,
};

// Policy, peak and range in one dialog; writes on OK only.
class CAeOptionDlg : public wxDialog {
  public:
    CAeOptionDlg(wxWindow* parent, ICam* camera, bool policyEditable, SettingsStore* store);

  private:
    void OnOk(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);

    ICam* camera_;
    bool policyEditable_;
    SettingsStore* store_;
};

// The five pages (policy, range, peak, damp, over-exposure); each shown page writes on OK or Apply.
class CAeSheet : public wxPropertySheetDialog {
  public:
    CAeSheet(wxWindow* parent, ICam* camera, SettingsStore* store);
    // Validates and writes every page that has been shown; false (page kept) on a refused entry.
    bool ApplyShownPages();
    // The navigation list's width: the widest page title plus a margin.
    int NavigationWidth() const { return navigationWidth_; }

  private:
    void OnPageChanging(class wxBookCtrlEvent& event);

    int navigationWidth_ = 0;
};

// Opens the form the profile chooses (Settings\AeSheet, default 1: the sheet) modally.
void RunAeOptions(wxWindow* parent, ICam* camera, bool policyEditable, SettingsStore* store);
