// FormatDialogsGroup.h - the format group of video-class devices: the capture engine's property and format
// dialogs.
#pragma once

// A plain video-class device has no settings of its own in the pane beyond the common groups; this group
// opens the engine's own dialogs of its controls and its video formats through the live frame, which
// announces when a dialog closed so that the groups read the device again.

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;

enum FormatDialogsGroupId : int { kFormatProperties = 1092, kFormatFormats = 1101 };

class CCameraFormatDlg : public CCameraBaseDlg {
  public:
    CCameraFormatDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void OnRunModeChanged(uint32_t, uint32_t) override { UpdateControls(); }

  private:
    // A capture-engine device of none of the fbs, his and sam families.
    bool PlainDevice() const;
    // Has the live frame open the dialog once this click is done.
    void Open(int command);

    wxButton* properties_ = nullptr;
    wxButton* formats_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kEngineFormat;
}  // namespace pane_group
