// ColorAdjustEngine.h - the colour adjustment groups of the capture engine's devices and UVC-style
// network cameras.
#pragma once

// CCameraHSBUvcDlg: hue, saturation, brightness, contrast and gamma of UVC cameras and the his and sam
// devices (his from version 10 through its properties, the others through the video amplifier, where a
// row counts only when the device offers it for manual control alone), and of UVC-style network cameras
// through their parameters. CCameraHSBFbsDlg: saturation, contrast and gamma of fbs devices.

#include <array>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "capture/CaptureFamilyFlags.h"

class IVideoProcAmp;
class wxSlider;
class wxStaticText;

class CCameraHSBUvcDlg : public CCameraBaseDlg {
  public:
    CCameraHSBUvcDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;
    void RefreshValues(bool reset) override;
    // A network camera reported parameter 6 to 10.
    void OnNetParaChanged(int para, int32_t value);

    bool Supported(int row) const { return supported_[row]; }
    // The window's Show, beside the row helper of the same name.
    using CCameraBaseDlg::Show;

  private:
    enum Row { kHue, kSaturation, kBrightness, kContrast, kGamma, kRowCount };
    bool EngineDevice() const;
    bool His() const { return (State().family & kFamilyHis) != 0; }
    bool Colour() const { return State().caps[CapColorMode] != 0; }
    IVideoProcAmp* Amplifier() const;
    void Show(int row, int32_t value);
    void EnableRows();
    void LoadFromDevice();
    void LoadFromNetwork();
    void ReadHis();
    void Put(int row, int32_t value);
    void Defaults();
    void OnSlider(wxCommandEvent& event);
    void OnRelease(int row);

    std::array<wxSlider*, kRowCount> sliders_{};
    std::array<wxStaticText*, kRowCount> values_{};
    std::array<bool, kRowCount> dragging_{};
    std::array<bool, kRowCount> held_{};  // the mouse holds the slider
    std::array<bool, kRowCount> supported_{};
    std::array<int32_t, kRowCount> defaults_{};
};

class CCameraHSBFbsDlg : public CCameraBaseDlg {
  public:
    CCameraHSBFbsDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;
    // The window's Show, beside the row helper of the same name.
    using CCameraBaseDlg::Show;

  private:
    bool Fbs() const;
    void Show(int row, int32_t value);
    void Read();
    void Defaults();
    void OnSlider(wxCommandEvent& event);

    std::array<wxSlider*, 3> sliders_{};  // saturation, contrast, gamma
    std::array<wxStaticText*, 3> values_{};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kColourAdjustUvc;
extern const PaneGroupFactory kColourAdjustFbs;
}  // namespace pane_group
