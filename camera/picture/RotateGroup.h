// RotateGroup.h - the rotate group of driver cameras: turns the live picture by 0, 90, 180 or 270 degrees.
#pragma once

// The rotation lives in the camera; the live frame changes it, as the video size follows it. While a
// recording or another run holds the picture's size, only the rotations that keep it can be chosen.

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class RotatePort;
class wxRadioButton;

enum RotateGroupId : int { kRotate0 = 1197, kRotate90 = 1207, kRotate180 = 1206, kRotate270 = 1029 };

// The live side installs the handler: the active live frame's rotation (degrees; `force` also when the
// camera already has it). Empty while there is no live frame.
void SetLiveRotationLink(std::function<void(int degrees, bool force)> link);

class CCameraRotateDlg : public CCameraBaseDlg {
  public:
    CCameraRotateDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitTexts() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

  private:
    void ShowRotation(const RotatePort& rotate);

    wxRadioButton* buttons_[4] = {};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kRotate;
}  // namespace pane_group
