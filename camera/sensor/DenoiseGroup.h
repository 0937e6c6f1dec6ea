// DenoiseGroup.h - the denoise group of driver cameras: the strength of the camera's own noise reduction.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum DenoiseGroupId : int {
    kDenoiseSlider = 1409,
    kDenoiseValue = 1552,
    kDenoiseLow = 1141,
    kDenoiseHigh = 1698
};

// One slider from 0 (off) to 100 over the camera's denoise option.
class CCameraNrDlg : public CCameraBaseDlg {
  public:
    CCameraNrDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitTexts() override;
    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    void OnSlide();

    wxSlider* slider_ = nullptr;
    wxStaticText* value_ = nullptr;
    wxStaticText* low_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kDenoise;
}  // namespace pane_group
