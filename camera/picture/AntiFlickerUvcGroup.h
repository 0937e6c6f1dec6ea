// AntiFlickerUvcGroup.h - the anti-flicker group of network cameras and capture-engine devices.
#pragma once

// AC 50 Hz, AC 60 Hz or DC, as for driver cameras, on the road each device offers: a network camera's
// parameter, an fbs or newer his device's own property, or the power-line frequency of the video
// amplifier of the other engine devices. Each road numbers the three choices its own way.

#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;

class CCameraLsUvcDlg : public CCameraBaseDlg {
  public:
    // `exposureChanged(reason)` tells the group that shows the exposure to read it again: 1 after a his
    // device took the choice, 2 after a network camera that then runs its automatic exposure did.
    CCameraLsUvcDlg(wxWindow* parent, const CameraGroupContext& context,
                    std::function<void(int)> exposureChanged);

    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;
    // A network camera reported its parameter 14.
    void OnNetParaChanged(int para, int32_t value);

  private:
    enum Road : int { kRoadNetwork, kRoadFbs, kRoadHis, kRoadAmplifier, kRoadNone };
    Road CurrentRoad() const;
    // Reads the road's value into the ticks; `enable` also sets the enabled state, `rangeFirst` asks the
    // amplifier for its range before the read.
    void Read(bool enable, bool rangeFirst);
    // Ticks the button whose value on `road` is `value`.
    void Tick(Road road, int32_t value);
    void EnableButtons(bool enable);
    void Choose(size_t button);

    std::function<void(int)> exposureChanged_;
    wxRadioButton* buttons_[3] = {};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kPowerUvc;
}  // namespace pane_group
