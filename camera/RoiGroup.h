// RoiGroup.h - the ROI group of the camera pane: selection size, Apply, Maximum and the ROI presets.
#pragma once

// The ROI itself lives in the live frame (the view's ROI selection) and in the live geometry (the applied
// ROI); the group reaches them only through its link to the active live frame.

#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/RoiPresets.h"
#include "capture/LiveVideoGeometry.h"

class wxButton;

enum RoiGroupId : int {
    kRoiSizeButton = 1572,
    kRoiApply = 1464,
    kRoiMaximum = 1054,
    kRoiPreset = 1462,
};

// How the group reaches the active live frame; each call does nothing when no live frame is active.
struct RoiGroupLink {
    // Whether a live frame is active.
    std::function<bool()> active;
    // The view's ROI selection (video pixels) when the view shows it and the camera can take a ROI.
    std::function<bool(LiveRect* selection)> selection;
    // Makes a rectangle (video pixels) the view's ROI selection and repaints.
    std::function<void(const LiveRect& selection)> setSelection;
    // Applies the selection as the camera's ROI (true) or restores the full frame (false).
    std::function<void(bool apply)> setLiveRoi;
    // Applies a sensor rectangle as the camera's ROI.
    std::function<void(const LiveIntRect& rect)> applyLiveRoi;
};
void SetRoiGroupLink(RoiGroupLink link);

// The size text of a selection at a digital binning: each side divided, rounded, made even.
void RoiSelectionSize(const LiveRect& selection, int digitalBin, uint32_t* width, uint32_t* height);
// The selection typed in the entry dialog, pushed back inside the frame (displayed extent of the geometry).
LiveRect RoiSelectionFromEntry(const LiveVideoGeometry& g, uint32_t x, uint32_t y, uint32_t width,
                               uint32_t height);

class CCameraRoiDlg : public CCameraBaseDlg {
  public:
    CCameraRoiDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void OnRunModeChanged(uint32_t runMode, uint32_t bits) override;
    void RefreshValues(bool reset) override;

    // Shows the size of the live ROI selection on the size button.
    void ShowSelectionSize();
    // Runs a command of the Preset menu.
    void RunPresetCommand(int command);
    const RoiPresetList& Presets() const { return presets_; }

  private:
    void ReadPresets();
    bool TriggerRunning() const;
    void OnSizeButton(wxCommandEvent&);
    void OnPresetButton(wxCommandEvent&);
    // Apply (true) or Maximum (false).
    void SetLiveRoi(bool apply);
    // The live frame may take the camera's ROI now.
    bool RoiCommandsAllowed() const;

    wxButton* sizeButton_;
    RoiPresetList presets_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kRoi;
}  // namespace pane_group
