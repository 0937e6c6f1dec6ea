// ExposureGroup.h - the exposure and gain group of driver and network cameras.
#pragma once

// Auto exposure, its target, the exposure time on the cubic scale and the gain of the open camera, with
// value buttons that open the entry dialogs, Defaults and (driver cameras) the auto-exposure options.

#include <wx/button.h>

#include <cstdint>
#include <optional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxCheckBox;
class wxSlider;
class wxStaticText;
class wxScrollEvent;

enum ExposureGroupId : int {
    kAutoExposureBox = 1129,
    kTargetLabel = 1141,
    kTargetSlider = 1132,
    kTargetValue = 1139,
    kExposureSlider = 1137,
    kExposureButton = 1144,
    kGainSlider = 1142,
    kGainButton = 1157,
    kExposureDefaults = 1316,
    kExposureOptions = 1092,
};

// The value at the right of a group row: flat right-aligned text that turns into a button under the
// mouse and opens the matching entry dialog when clicked.
class CExposureButton : public wxButton {
  public:
    CExposureButton(wxWindow* parent, int id);
    bool Hovered() const { return hovered_; }
    // A text wider than the button widens it (never narrows it, so the slider beside it keeps still).
    void SetLabel(const wxString& label) override;

  private:
    bool hovered_ = false;
};

class CCameraExposureBaseDlg : public CCameraBaseDlg {
  public:
    void InitTexts() override;
    void InitControls() override;
    void OnCameraOpened() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

    void OnNetParaChanged(int para, int32_t value);
    void SetExposureAndGain(uint32_t exposure, uint16_t gain);
    // Automatic exposure on, or off with the time and gain given, as the user would set them here.
    void ApplyExposure(uint32_t exposure, uint16_t gain, bool automatic);
    void OnAutoExposure();
    // The refresh of the camera's values: 0 after auto exposure changed them, 1 after a switch, 2 after
    // a mains-frequency change of a network camera.
    void OnRefresh(int kind);

    uint32_t Exposure() const { return exposure_; }
    bool WithOptions() const { return withOptions_; }
    // The gain display preference changed: the gain shown last is shown again in the new form.
    void RefreshGainText();

  protected:
    // withOptions: the Options button of the auto-exposure options.
    CCameraExposureBaseDlg(wxWindow* parent, const CameraGroupContext& context, bool withOptions);

  private:
    void LoadRanges();
    void ShowExposureTime();
    void ShowGain(uint16_t gain);
    void OnAutoExposureChanged(bool on);
    void EnableByAePolicy();
    uint32_t RealExposure() const;
    void SetTargetShown(int value);

    void OnSlider(wxCommandEvent& event);
    void OnSliderRelease(wxScrollEvent& event);
    void OnExposureButton(wxCommandEvent& event);
    void OnGainButton(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);

    bool withOptions_;
    uint16_t gainMin_ = 0, gainMax_ = 0, gainDefault_ = 0;
    uint32_t exposureMin_ = 0, exposureMax_ = 0, exposureDefault_ = 0;
    uint32_t exposure_ = 0, shownExposure_ = 0;
    std::optional<uint16_t> shownGain_;
    bool aeSuspended_ = false, gainPending_ = false, exposureDragging_ = false, targetPending_ = false;
    bool manualAllowed_ = true;

    wxCheckBox* autoBox_ = nullptr;
    wxStaticText* targetLabel_ = nullptr;
    wxSlider* target_ = nullptr;
    wxStaticText* targetValue_ = nullptr;
    wxSlider* exposureSlider_ = nullptr;
    CExposureButton* exposureButton_ = nullptr;
    wxSlider* gainSlider_ = nullptr;
    CExposureButton* gainButton_ = nullptr;
};

// Driver cameras and network cameras with the check white balance: with the Options button.
class CCameraExposureDlg : public CCameraExposureBaseDlg {
  public:
    CCameraExposureDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraExposureBaseDlg(parent, context, true) {}
};

// The other network cameras: no auto-exposure options.
class CCameraExposureOrielnamDlg : public CCameraExposureBaseDlg {
  public:
    CCameraExposureOrielnamDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraExposureBaseDlg(parent, context, false) {}
};

// The run-mode word disables auto exposure: live stitching or live focus stacking with the profile's
// DisableAutoExpo of "Stitch" or "Edf" (default 1).
bool IsAeDisabledByRunMode(uint32_t runMode, const SettingsStore* store);

// Which manual controls auto exposure leaves free: policy 0 changes only the exposure time, 2 only
// the gain, 1 and 3 both.
struct AePolicyFreedom {
    bool exposure, gain;
};
AePolicyFreedom AePolicyLeavesManual(bool autoExposure, int policy);

// How gains are shown (Settings\GainShow).
enum GainDisplay : int { kGainDisplayPercent = 0, kGainDisplayMultiple = 1, kGainDisplayDecibel = 2 };
std::string FormatGainText(uint16_t gain, uint16_t unity, int displayMode);
// The gain display while Settings\GainShow holds none: set at start-up by the product mode.
int GainDisplayDefault();
void SetGainDisplayDefault(int mode);

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kExposure;
extern const PaneGroupFactory kExposureNet;
}  // namespace pane_group
