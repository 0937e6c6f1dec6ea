// WhiteBalanceGroup.h - white balance by colour temperature and tint, and its interval dialog.
#pragma once

// The white-balance group of colour cameras that balance by temperature and tint: driver cameras with
// one push and continuous white balance, network cameras with a one-push button or an automatic switch.

#include <wx/dialog.h>

#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxCheckBox;
class wxSlider;
class wxStaticText;
class wxScrollEvent;

enum WhiteBalanceId : int {
    kWbTemperature = 1170,
    kWbTemperatureText = 1180,
    kWbTint = 1183,
    kWbTintText = 1188,
    kWbContinuous = 1059,
    kWbHelp = 1138,
    kWbOnce = 1158,
    kWbDefaults = 1164,
    kWbOptions = 1092,
    kWbAuto = 1347,
};

// The continuous interval of the profile (CameraWB\AwbContinous, default 1000) clamped to 100..600000.
int WbContinuousInterval(const SettingsStore* store);
// Options... of the driver groups: the interval dialog; a new interval is kept with `remember` and, while
// continuous mode is on, sent to the camera.
void RunWbIntervalOptions(wxWindow* parent, ICam* camera, const SettingsStore* store, bool continuous,
                          const std::function<void(int)>& remember);

class CCameraWBBaseDlg : public CCameraBaseDlg {
  public:
    enum class Style { DriverTempTint, NetOnce, NetCheck };
    CCameraWBBaseDlg(wxWindow* parent, const CameraGroupContext& context, Style style);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnNetParaChanged(int para, int32_t value);
    // A one-push result of the driver (message 1025).
    void OnOnePushResult(int32_t temperature, int32_t tint);
    Style GroupStyle() const { return style_; }

  private:
    bool Colour() const { return State().caps[CapColorMode] != 0; }
    bool Attached() const { return DriverCamera() || IsNetwork(); }
    bool NetTempTint() const { return IsNetwork() && !(State().netInfo.flags & 0x40); }
    void ShowValues(int32_t temperature, int32_t tint);
    void OnSlider(wxCommandEvent& event);
    void OnRelease(wxScrollEvent& event);
    void OnOnce(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnContinuous(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnAuto(wxCommandEvent& event);

    Style style_;
    bool temperatureDragging_ = false, tintDragging_ = false, editable_ = true;
    wxSlider* temperature_;
    wxSlider* tint_;
    wxStaticText* temperatureText_;
    wxStaticText* tintText_;
    wxCheckBox* continuous_ = nullptr;
    wxCheckBox* auto_ = nullptr;
};

class CCameraWBTemptintDlg : public CCameraWBBaseDlg {
  public:
    CCameraWBTemptintDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraWBBaseDlg(parent, context, Style::DriverTempTint) {}
};

class CCameraNetOnceWBDlg : public CCameraWBBaseDlg {
  public:
    CCameraNetOnceWBDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraWBBaseDlg(parent, context, Style::NetOnce) {}
};

class CCameraNetCheckWBDlg : public CCameraWBBaseDlg {
  public:
    CCameraNetCheckWBDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraWBBaseDlg(parent, context, Style::NetCheck) {}
};

// The interval of continuous white balance in milliseconds, 100..600000.
class CWbOptionDlg : public wxDialog {
  public:
    CWbOptionDlg(wxWindow* parent, int interval);
    int interval;

  private:
    void OnOk(wxCommandEvent& event);
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kWhiteBalanceTempTint;
extern const PaneGroupFactory kWhiteBalanceNetOnce;
extern const PaneGroupFactory kWhiteBalanceNetCheck;
}  // namespace pane_group
