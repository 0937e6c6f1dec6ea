// LightSourceGroup.h - the light-source group: the level of the lamp built into the camera.
#pragma once

// The level travels through the camera's port (LightPort): the driver's light-source option, a sam
// device's property 39, a his device's property 51 or a network camera's parameter 40. The port says how
// the level is followed: read again after a preset, polled every second while the group is open, or by
// the camera's notices.

#include <wx/timer.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/LightPort.h"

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
    // The camera's lamp while the capability switches show one; else null.
    LightPort* Lamp() const;
    bool Follows(LightPort::Follow follow) const;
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
