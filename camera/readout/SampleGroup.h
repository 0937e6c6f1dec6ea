// SampleGroup.h - the sampling group: the sensor reduces its resolution by binning or by skipping.
#pragma once

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;

enum SampleGroupId : int { kSampleBin = 1394, kSampleSkip = 1395 };

class CCameraSampleDlg : public CCameraBaseDlg {
  public:
    CCameraSampleDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    // A network camera reported its sampling (parameter 13): 0 bins, anything else skips.
    void ShowSampling(int32_t value);

  private:
    void Choose(int32_t skip);

    wxRadioButton* bin_;
    wxRadioButton* skip_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kSample;
}  // namespace pane_group
