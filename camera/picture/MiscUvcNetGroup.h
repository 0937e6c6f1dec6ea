// MiscUvcNetGroup.h - the misc group of UVC devices, network cameras and the engine's his and sam devices.
#pragma once

#include "camera/CameraGroup.h"

class wxCheckBox;

enum MiscUvcNetGroupId : int {
    kMiscNegative = 1351,
};

// Shows the picture as its negative: an engine device of the his or sam family through the engine's
// negative; other cameras keep the box greyed, as their roads offer no negative here.
class CCameraMiscUvcNetDlg : public CCameraBaseDlg {
  public:
    CCameraMiscUvcNetDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void OnRunModeChanged(uint32_t runMode, uint32_t bits) override;

  private:
    bool EngineNegative() const;

    wxCheckBox* negative_;
};
