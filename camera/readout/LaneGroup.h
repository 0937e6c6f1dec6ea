// LaneGroup.h - the lane group of driver cameras: how many output lanes the sensor reads out on.
#pragma once

#include "camera/CameraGroup.h"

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
