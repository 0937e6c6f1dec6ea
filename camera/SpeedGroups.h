// SpeedGroups.h - the speed and frame-rate groups of driver cameras and the bandwidth group of network
// cameras.
#pragma once

// A driver camera shows one of three: the speed level slider, or (models with precise frame-rate
// control) the frame rate in tenths of a frame per second, with or without the bandwidth slider.

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "platform/framehub/Framehub.h"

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

// The bandwidth a network camera may use (its parameter 15, in 1/1024 MB/s), or a his device from version
// 10 (its property 50), with its limits and a Defaults button. While the user drags the slider the network
// camera's change notices do not move it; on release the value the camera settled on is read back.
class CCameraBpsDlg : public CCameraBaseDlg {
  public:
    CCameraBpsDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;
    // The his device's bandwidth is read again (network cameras are not).
    void RefreshValues(bool) override {
        if (HisDevice()) UpdateControls();
    }
    void OnNetParaChanged(int para, int32_t value);

  private:
    bool Serves() const;
    // The attached his device whose bandwidth has a range, or null.
    FramehubHandle HisDevice() const;
    void ShowValue(int32_t value);
    void OnRelease();
    wxSlider* slider_;
    wxStaticText* minimum_;
    wxStaticText* maximum_;
    wxStaticText* value_;
    bool changing_ = false;
};

// The bandwidth group's text: a network camera's value as "%.1f" of value / 1024, a his device's as a
// whole number, and 0 as "0".
std::string FormatBandwidthText(int32_t value, bool hisDevice);

// "%.1f" of a frame rate in tenths, and its range as "[%.1f, %.1f]".
std::string FormatFrameRateTenths(int tenths);
std::string FormatFrameRateRange(int lower, int upper);

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kSpeed;
extern const PaneGroupFactory kPrecise;
extern const PaneGroupFactory kFrameRate;
extern const PaneGroupFactory kBandwidth;
}  // namespace pane_group
