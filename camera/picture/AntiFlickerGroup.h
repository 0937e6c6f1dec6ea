// AntiFlickerGroup.h - the anti-flicker group of driver cameras: the illumination's mains frequency.
#pragma once

// AC 50 Hz, AC 60 Hz or DC: the camera then keeps its exposure times to whole flicker periods, so the
// group that shows the exposure reads it again after every change.

#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;

enum AntiFlickerGroupId : int { kAntiFlicker50Hz = 1124, kAntiFlicker60Hz = 1127, kAntiFlickerDc = 1121 };

class CCameraLsDlg : public CCameraBaseDlg {
  public:
    // `exposureChanged` tells the group that shows the exposure to read it again.
    CCameraLsDlg(wxWindow* parent, const CameraGroupContext& context, std::function<void()> exposureChanged);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    void Choose(int32_t hz);

    std::function<void()> exposureChanged_;
    wxRadioButton* buttons_[3] = {};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kPower;
}  // namespace pane_group
