// EngineWhiteBalance.h - white balance of the engine's fbs, his and sam devices.
#pragma once

// White balance by red, blue (and green) gains of engine devices, in the modes global automatic,
// manual and ROI: one base for the fbs and his families (a green row only for his devices of version 10
// or later) and one group for the sam family. While an automatic mode may change the gains, the groups
// poll the device every second.

#include <wx/timer.h>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxScrollEvent;

enum EngineWbId : int {
    kEngineWbGlobalAuto = 1162,
    kEngineWbManual = 1461,
    kEngineWbRoi = 1463,
    kEngineWbRed = 1451,
    kEngineWbGreen = 1452,
    kEngineWbBlue = 1453,
    kEngineWbRedText = 1454,
    kEngineWbGreenText = 1455,
    kEngineWbBlueText = 1456,
    kEngineWbOnce = 1158,
    kEngineWbDefaults = 1164,
};

// The rows and buttons the two engine white-balance groups share.
class CEngineWbRows : public CCameraBaseDlg {
  public:
    CEngineWbRows(wxWindow* parent, const CameraGroupContext& context, bool green, bool once);
    // Which radio button is selected: 0 manual, 1 global automatic, 2 ROI.
    int SelectedMode() const;

  protected:
    void* Handle() const;
    void ShowGain(int channel, int32_t value);  // channel 0 red, 1 green, 2 blue
    void SelectMode(int mode);
    void EnableSliders(bool enable);

    wxRadioButton* radio_[3] = {};  // global auto, manual, ROI
    wxSlider* slider_[3] = {};      // red, green (may be null), blue
    wxStaticText* text_[3] = {};
    int32_t shown_[3] = {};
};

class CCameraWBFbsHisBaseDlg : public CEngineWbRows {
  public:
    // template1607: the his layout with a green row; otherwise the fbs / older his layout with the
    // White Balance button.
    CCameraWBFbsHisBaseDlg(wxWindow* parent, const CameraGroupContext& context, bool template1607);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    // Re-reads the gains from the device and moves the rows whose value changed.
    void RefreshGains();
    void ClearTicks() { ticks_[0] = ticks_[1] = 0; }
    void CountFrameTick() { ++ticks_[0]; }
    // Polls at once when the group is expanded again.
    void OnGroupExpandChanged() override;

  private:
    bool Fbs() const;
    bool His() const;
    bool HisNew() const;  // his of version 10 or later with the green row
    int32_t Get(int32_t property, int32_t fallback) const;
    void Put(int32_t property, int32_t value) const;
    void PutPacked() const;
    void ApplyModeEnables(int mode);
    void OnRadio(wxCommandEvent& event);
    void OnOnce(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnSlider(wxCommandEvent& event);
    void OnRelease(wxScrollEvent& event);
    void OnTick(wxTimerEvent& event);

    bool template1607_;
    int32_t minimum_[3] = {}, maximum_[3] = {}, default_[3] = {18, 18, 18};
    int32_t defaultMode_ = 1;
    uint32_t ticks_[2] = {};
    wxTimer startTimer_, pollTimer_;
};

// fbs devices and his devices below version 10.
class CCameraWBFbsNxpDlg : public CCameraWBFbsHisBaseDlg {
  public:
    CCameraWBFbsNxpDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraWBFbsHisBaseDlg(parent, context, false) {}
};

// his devices of version 10 or later.
class CCameraWBHisDlg : public CCameraWBFbsHisBaseDlg {
  public:
    CCameraWBHisDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraWBFbsHisBaseDlg(parent, context, true) {}
};

class CCameraWBSamDlg : public CEngineWbRows {
  public:
    CCameraWBSamDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    // Re-reads the gains (the engine reported a white-balance change, or the poll).
    void RefreshGains();

  private:
    bool Sam() const;
    void ApplyModeEnables(int mode);
    void OnRadio(wxCommandEvent& event);
    void OnOnce(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnSlider(wxCommandEvent& event);
    void OnTick(wxTimerEvent& event);

    wxTimer pollTimer_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kWhiteBalanceFbsNxp;
extern const PaneGroupFactory kWhiteBalanceSam;
extern const PaneGroupFactory kWhiteBalanceHis;
}  // namespace pane_group
