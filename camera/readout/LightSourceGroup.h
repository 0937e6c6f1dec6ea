// LightSourceGroup.h - the light-source group: the level of the lamp built into the camera.
#pragma once

// The level travels as the driver's light-source option, a sam device's property 39, a his device's
// property 51 or a network camera's parameter 40. An engine device's level is read again every second
// while the group is open, as the lamp may be turned at the device.

#include <wx/timer.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum LightSourceGroupId : int {
    kLightSlider = 1409,
    kLightOff = 1337,
    kLightHigh = 1341,
    kLightLevel = 1576
};

class CCameraLightSourceDlg : public CCameraBaseDlg {
  public:
    static constexpr int kPollTimer = 1;
    static constexpr int kPollMilliseconds = 1000;

    CCameraLightSourceDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    // A network camera reported a parameter; its lamp is parameter 40.
    void OnParaChanged(int para, int32_t value);

  private:
    enum class Road { None, Driver, Sam, His, Network };
    Road CurrentRoad() const;
    // Reads the engine device's level into *value; false when it cannot.
    bool ReadEngineLevel(Road road, int32_t* value) const;
    void ShowLevel(int32_t level);
    void OnSlider();
    void OnRelease(wxMouseEvent& event);
    void OnPoll();

    wxSlider* slider_;
    wxStaticText* level_;
    wxTimer poll_;
    int32_t current_ = -1;
    // Set while the user holds a network camera's slider: its notices then do not move it.
    bool changing_ = false;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kLightSource;
}  // namespace pane_group
