// FocusMotorGroup.h - the focus-motor group of the camera pane: a driver camera's focus motor on a slider
// with coarse, medium and fine step buttons.
#pragma once

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/FocusMotorPort.h"

class CRepeatButton;
class wxSlider;

enum FocusMotorGroupId : int {
    kMotorSlider = 1585,
    kMotorCoarseUp = 1092,
    kMotorCoarseDown = 1101,
    kMotorMediumUp = 1131,
    kMotorMediumDown = 1063,
    kMotorFineUp = 1097,
    kMotorFineDown = 1111,
};

// The slider is not mirrored: its top is the smallest position, and "+" moves the motor towards it.
class CCameraMotorDlg : public CCameraBaseDlg {
  public:
    CCameraMotorDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;

  private:
    // The camera's focus motor while the capability switches show one; else null.
    FocusMotorPort* Motor() const;
    void Step(int step);
    void SendPosition(int position);

    wxSlider* slider_;
    CRepeatButton* buttons_[6];
    int32_t smallest_ = 0, largest_ = 0;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kFocusMotor;
}  // namespace pane_group
