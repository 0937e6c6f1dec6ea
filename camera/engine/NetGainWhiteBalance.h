// NetGainWhiteBalance.h - white balance of network cameras by red, green and blue gains.
#pragma once

// Network cameras that balance white by gains (device flag 0x40) reach them through parameters 19, 20
// and 21 (red, green, blue) and their automatic white balance through parameter 12 (0 manual, 1 global
// automatic or one push, 2 on the region of interest). Three groups share the gain rows: a one-push
// button, an automatic switch (device flag 0x10), or the three modes (device flag 0x800). A change notice
// does not move a slider the user is holding.

#include <array>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;

class CCameraNetGainWBDlg : public CCameraBaseDlg {
  public:
    void InitControls() override;
    // A network camera reported parameter 19, 20 or 21.
    void OnNetParaChanged(int para, int32_t value);

  protected:
    enum class Extra { OnePush, AutoSwitch, Modes };
    CCameraNetGainWBDlg(wxWindow* parent, const CameraGroupContext& context, Extra extra);

    // A network camera in gain mode is attached.
    bool GainMode() const { return IsNetwork() && (State().netInfo.flags & 0x40); }
    bool AnyGainSupported() const { return supported_[0] || supported_[1] || supported_[2]; }
    // Reads the gains (and with the three modes the mode) and enables the rows.
    void UpdateGainControls();
    // The mode the radio buttons show (1 global automatic, 0 manual, 2 ROI), -1 when none is selected.
    virtual int ShownMode() const { return -1; }
    virtual void SelectMode(int) {}
    // Enables each supported gain slider when the mode is manual.
    void EnableGainsForMode(int mode);
    // The live view shows the camera's white-balance area while this group is expanded in ROI mode.
    void SyncWhiteBalanceArea(int mode);

  private:
    void ShowGain(int row, int32_t value);
    void OnSlider(wxCommandEvent& event);
    void OnRelease(int row);
    void OnDefaults();

    std::array<wxSlider*, 3> sliders_{};
    std::array<wxStaticText*, 3> texts_{};
    std::array<bool, 3> dragging_{};
    std::array<bool, 3> held_{};  // the mouse holds the slider
    std::array<bool, 3> supported_{};
};

// kDeviceNetworkGain: the gains and a one-push White Balance button.
class CCameraNetOnceGainWBDlg : public CCameraNetGainWBDlg {
  public:
    CCameraNetOnceGainWBDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;

  private:
    bool OnePushAllowed() const;
};

// kDeviceNetworkCheckGain: the gains and an Auto White Balance switch.
class CCameraNetCheckGainWBDlg : public CCameraNetGainWBDlg {
  public:
    CCameraNetCheckGainWBDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;

  private:
    wxCheckBox* autoBox_;
};

// kDeviceNetwork4k: the gains and the modes Global Auto, Manual and ROI.
class CCameraNetHisWBDlg : public CCameraNetGainWBDlg {
  public:
    CCameraNetHisWBDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;
    // "ROI" is selected: the camera balances on its white-balance area.
    bool RoiSelected() const { return ShownMode() == 2; }

  protected:
    int ShownMode() const override;
    void SelectMode(int mode) override;

  private:
    void OnMode(int mode);

    std::array<wxRadioButton*, 3> modes_{};  // Global Auto, Manual, ROI
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kWhiteBalanceNetModes;
extern const PaneGroupFactory kWhiteBalanceNetOnceGain;
extern const PaneGroupFactory kWhiteBalanceNetCheckGain;
}  // namespace pane_group
