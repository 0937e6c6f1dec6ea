// SpeedGroups.h - the speed and frame-rate groups of driver cameras.
#pragma once

// A driver camera shows one of three: the speed level slider, or (models with precise frame-rate
// control) the frame rate in tenths of a frame per second, with or without the bandwidth slider.

#include "camera/CameraGroup.h"

class wxSlider;
class wxStaticText;

enum SpeedGroupId : int {
    kSpeedSlider = 1409,
    kSpeedHigh = 1314,
    kFrameRateValue = 1141,
    kFrameRateRange = 1182,
    kBandwidthSlider = 1646,
    kBandwidthValue = 1177,
};

// The speed level 0..the model's maximum; models with precise frame-rate control leave it disabled.
class CCameraSpeedDlg : public CCameraBaseDlg {
  public:
    CCameraSpeedDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    bool Serves() const;
    wxSlider* slider_;
};

// The precise frame rate, and with `bandwidth` the bandwidth percentage that bounds it.
class CCameraFramerateDlg : public CCameraBaseDlg {
  public:
    CCameraFramerateDlg(wxWindow* parent, const CameraGroupContext& context, bool bandwidth);
    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

  private:
    bool Serves() const;
    void OnScroll(wxCommandEvent& event);
    bool bandwidth_;
    wxSlider* rate_;
    wxStaticText* rateValue_;
    wxStaticText* rateRange_;
    wxSlider* bandwidthSlider_ = nullptr;
    wxStaticText* bandwidthValue_ = nullptr;
};

// "%.1f" of a frame rate in tenths, and its range as "[%.1f, %.1f]".
std::string FormatFrameRateTenths(int tenths);
std::string FormatFrameRateRange(int lower, int upper);
