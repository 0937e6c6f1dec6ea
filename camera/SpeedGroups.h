// SpeedGroups.h - the speed and frame-rate groups of driver cameras and the bandwidth group of network
// cameras.
#pragma once

// A driver camera shows one of three: the speed level slider, or (models with precise frame-rate
// control) the frame rate in tenths of a frame per second, with or without the bandwidth slider.

#include "camera/CameraGroup.h"

class wxButton;
class wxSlider;
class wxStaticText;

enum SpeedGroupId : int {
    kSpeedSlider = 1409,
    kSpeedHigh = 1314,
    kFrameRateValue = 1141,
    kFrameRateRange = 1182,
    kBandwidthSlider = 1646,
    kBandwidthValue = 1177,
    kBpsMinimum = 1337,
    kBpsMaximum = 1341,
    kBpsValue = 1576,
    kBpsDefaults = 1344,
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

// The bandwidth a network camera may use (its parameter 15, in 1/1024 MB/s), with its limits and a
// Defaults button. While the user drags the slider the camera's change notices do not move it; on release
// the value the camera settled on is read back.
class CCameraBpsDlg : public CCameraBaseDlg {
  public:
    CCameraBpsDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;
    void OnNetParaChanged(int para, int32_t value);

  private:
    bool Serves() const;
    void ShowValue(int32_t value);
    void OnRelease();
    wxSlider* slider_;
    wxStaticText* minimum_;
    wxStaticText* maximum_;
    wxStaticText* value_;
    bool changing_ = false;
};

// The bandwidth group's text of a network bandwidth: "%.1f" of value / 1024, and 0 as "0".
std::string FormatNetBandwidth(int32_t value);

// "%.1f" of a frame rate in tenths, and its range as "[%.1f, %.1f]".
std::string FormatFrameRateTenths(int tenths);
std::string FormatFrameRateRange(int lower, int upper);
