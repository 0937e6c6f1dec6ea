// VoltageBiasGroup.h - the voltage-bias group of driver cameras: the sensor's bias and Defaults.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxSlider;
class wxStaticText;

enum VoltageBiasGroupId : int {
    kBiasSlider = 1409,
    kBiasHigh = 1141,
    kBiasLow = 1177,
    kBiasValue = 1182,
    kBiasDefaults = 1092
};

class CCameraVoltageBiasDlg : public CCameraBaseDlg {
  public:
    CCameraVoltageBiasDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    void ShowBias(int32_t bias);

    wxSlider* slider_;
    wxStaticText* high_;
    wxStaticText* low_;
    wxStaticText* value_;
    wxButton* defaults_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kVoltageBias;
}  // namespace pane_group
