// ColorAdjustGroup.h - the colour adjustment group of driver and network cameras: hue, saturation,
// brightness, contrast, gamma.
#pragma once

// Values go to the camera while a slider moves; the group stores nothing itself. A network camera's
// change notice does not move a slider the user is holding.

#include <array>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum ColorAdjustId : int {
    kHueSlider = 1388,
    kHueValue = 1391,
    kSaturationSlider = 1227,
    kSaturationValue = 1211,
    kBrightnessSlider = 1389,
    kBrightnessValue = 1393,
    kContrastSlider = 1223,
    kContrastValue = 1208,
    kGammaSlider = 1217,
    kGammaValue = 1203,
    kColorDefaults = 1024,
};

class CCameraHSBDlg : public CCameraBaseDlg {
  public:
    CCameraHSBDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool reset) override;
    // A network camera reported parameter 6 to 10.
    void OnNetParaChanged(int para, int32_t value);
    // The window's Show, beside the row helper of the same name.
    using CCameraBaseDlg::Show;

  private:
    enum Row { kHue, kSaturation, kBrightness, kContrast, kGamma, kRowCount };
    bool Colour() const;
    int MaxGamma() const;
    void SetRanges();
    void Show(int row, int32_t value);
    void Put(int row, int32_t value);
    void Defaults();
    void OnSlider(wxCommandEvent& event);
    void OnRelease(wxMouseEvent& event);
    int RowOf(int sliderId) const;

    std::array<wxSlider*, kRowCount> sliders_{};
    std::array<wxStaticText*, kRowCount> values_{};
    std::array<bool, kRowCount> dragging_{};
    std::array<bool, kRowCount> held_{};  // the mouse holds the slider
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kColourAdjust;
}  // namespace pane_group
