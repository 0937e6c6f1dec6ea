// FlipGroup.h - the flip group of the camera pane: the live picture mirrored left-right and top-bottom.
#pragma once

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxCheckBox;

enum FlipGroupId : int {
    kFlipHorizontal = 1396,
    kFlipVertical = 1398,
};

// Mirrors the picture of the camera through its port (FlipPort); every change is announced to the live
// frame, which mirrors the areas the camera does not.
class CCameraFlipDlg : public CCameraBaseDlg {
  public:
    CCameraFlipDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t runMode, uint32_t bits) override;
    // A network camera reported its vertical (36) or horizontal (37) flip: the box follows, and the live
    // frame hears of it while the camera has the vertical parameter.
    void OnNetParaChanged(int para, int32_t value);
    // The camera reported that its mirrors changed: both boxes follow what it reads back.
    void OnMirrorsReported();

  private:
    void Write(bool horizontal, bool on);

    wxCheckBox* horizontal_;
    wxCheckBox* vertical_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kFlip;
}  // namespace pane_group
