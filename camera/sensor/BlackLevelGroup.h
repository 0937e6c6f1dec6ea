// BlackLevelGroup.h - the black-level group of driver cameras: the level the sensor adds to every sample.
#pragma once

// The level is set in the scale of the current samples, so its range grows with the sample width: 31 at
// 8 bits, 7936 at 16. The group reads its range again whenever the sample format changes.

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum BlackLevelGroupId : int { kBlackLevelSlider = 1409, kBlackLevelValue = 1552, kBlackLevelMaximum = 1698 };

// The largest black level for samples of `bits` bits (31 for widths the cameras do not deliver).
int32_t BlackLevelMaximumOfBits(int bits);
// The largest black level a model reaches with its high bit depth on: that of its widest format.
int32_t BlackLevelMaximumOfModel(uint64_t flags);

class CCameraBlackLevelDlg : public CCameraBaseDlg {
  public:
    CCameraBlackLevelDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    void OnSlide();

    wxSlider* slider_ = nullptr;
    wxStaticText* value_ = nullptr;
    wxStaticText* maximum_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kBlackLevel;
}  // namespace pane_group
