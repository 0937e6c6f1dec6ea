// OverclockGroup.h - the overclock group of driver cameras whose sensor runs faster than its rated clock.
#pragma once

#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;

// The overclock level 0..the camera's maximum; a level the camera took changes the frame-rate range,
// which `rateChanged` has the frame-rate group read again.
class CCameraOverclockDlg : public CCameraBaseDlg {
  public:
    CCameraOverclockDlg(wxWindow* parent, const CameraGroupContext& context,
                        std::function<void()> rateChanged);
    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    wxSlider* slider_;
    std::function<void()> rateChanged_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kOverclock;
}  // namespace pane_group
