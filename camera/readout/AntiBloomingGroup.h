// AntiBloomingGroup.h - the anti-blooming group of driver cameras: its level and Defaults.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxSlider;
class wxStaticText;

enum AntiBloomingGroupId : int {
    kBloomSlider = 1409,
    kBloomValue = 1552,
    kBloomLow = 1141,
    kBloomHigh = 1698,
    kBloomDefaults = 1101
};

class CCameraAntiBloomingDlg : public CCameraBaseDlg {
  public:
    CCameraAntiBloomingDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    void ShowLevel(int32_t level);

    wxSlider* slider_;
    wxStaticText* value_;
    wxStaticText* low_;
    wxStaticText* high_;
    wxButton* defaults_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kAntiBlooming;
}  // namespace pane_group
