// ShutterGroup.h - the shutter group of driver cameras: anti-shutter effect, shutter mode, mechanical
// shutter.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxCheckBox;
class wxChoice;

enum ShutterGroupId : int {
    kShutterAnti = 1059,
    kShutterMode = 1152,
    kShutterMechanical = 1156,
    kShutterDefaults = 1352
};

class CCameraShutterDlg : public CCameraBaseDlg {
  public:
    CCameraShutterDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    // The dark-field capture closed or opened the mechanical shutter: the list shows the camera's state.
    void OnMechanicalShutterChanged();

  private:
    bool Supports(uint32_t option) const;
    // The camera switches between rolling shutter and global reset.
    bool GlobalResetAvailable() const { return Supports(ZENVOYCAM_OPTION_GLOBAL_RESET); }
    void Defaults();

    wxCheckBox* anti_;
    wxChoice* mode_;
    wxChoice* mechanical_;
    wxButton* defaults_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kShutter;
}  // namespace pane_group
