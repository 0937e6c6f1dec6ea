// ReadoutGroup.h - the readout group: the sensor integrates while it reads (IWR) or then reads (ITR).
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;

enum ReadoutGroupId : int { kReadoutIwr = 1394, kReadoutItr = 1395 };

class CCameraReadoutDlg : public CCameraBaseDlg {
  public:
    CCameraReadoutDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    wxRadioButton* iwr_;
    wxRadioButton* itr_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kReadout;
}  // namespace pane_group
