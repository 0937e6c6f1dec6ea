// FlipGroup.h - the camera pane's flip group: mirrors the live picture horizontally and vertically.
#pragma once

// The flips live in the camera: the driver's flips, a network camera's parameters 37 and 36, or the
// capture engine's properties by device family. Every change is handed to the live frame, whose areas
// depend on the flips.

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"

class wxCheckBox;

enum FlipGroupId : int { kFlipHorizontal = 1396, kFlipVertical = 1398 };

// The live side installs the handler, which posts message 1154 (wParam 1 horizontal changed, 2 vertical
// changed, 0 after a refresh) to the active live frame; empty while there is none.
void SetLiveFlipLink(std::function<void(int changed)> link);

class CCameraFlipDlg : public CCameraBaseDlg {
  public:
    CCameraFlipDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

  private:
    void OnClick(bool horizontal);
    bool Write(bool horizontal, int32_t value);
    // False when the state could not be read; engine families read as unticked then.
    bool Read(bool horizontal, int32_t* value) const;
    void ReadEngine();

    wxCheckBox* horizontal_ = nullptr;
    wxCheckBox* vertical_ = nullptr;
};
