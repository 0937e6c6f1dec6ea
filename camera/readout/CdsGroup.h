// CdsGroup.h - the correlated-double-sampling group of driver cameras: its level, Disable and Defaults.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxSlider;
class wxStaticText;

enum CdsGroupId : int {
    kCdsSlider = 1409,
    kCdsValue = 1552,
    kCdsLow = 1141,
    kCdsHigh = 1698,
    kCdsDisable = 1092,
    kCdsDefaults = 1101
};

class CCameraCdsDlg : public CCameraBaseDlg {
  public:
    CCameraCdsDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    void Write(int32_t level);

    wxSlider* slider_;
    wxStaticText* value_;
    wxStaticText* low_;
    wxStaticText* high_;
    wxButton* disable_;
    wxButton* defaults_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kCds;
}  // namespace pane_group
