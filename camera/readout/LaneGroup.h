// LaneGroup.h - the lane group of driver cameras: how many output lanes the sensor reads out on.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxChoice;

enum LaneGroupId : int { kLaneList = 1143 };

class CCameraLaneDlg : public CCameraBaseDlg {
  public:
    // The most entries the list takes from the camera.
    static constexpr int32_t kMaxLanes = 256;

    CCameraLaneDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    wxChoice* list_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kLane;
}  // namespace pane_group
