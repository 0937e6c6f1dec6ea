// UvcWhiteBalance.h - the colour-temperature white balance of UVC cameras and UVC-style network cameras.
#pragma once

// A temperature slider with an automatic switch: on a UVC camera the engine opened through its video
// amplifier (flags 1 automatic, 2 manual), on a network camera of the UVC style through its parameters
// 4 (temperature) and 12 (automatic white balance). An engine camera is polled every second.

#include <wx/timer.h>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class IVideoProcAmp;
class wxCheckBox;
class wxSlider;
class wxStaticText;

enum UvcWhiteBalanceId : int {
    kUvcWbAutoBox = 1347,
    kUvcWbLabel = 1161,
    kUvcWbSlider = 1170,
    kUvcWbText = 1180,
    kUvcWbDefaults = 1164,
};

class CCameraWBUvcDlg : public CCameraBaseDlg {
  public:
    CCameraWBUvcDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;
    // A network camera's temperature notice (parameter 4); ignored while the user drags the slider.
    void OnNetParaChanged(int para, int32_t value);

    int32_t Capabilities() const { return capabilities_; }
    bool Dragging() const { return dragging_; }

  private:
    bool EngineUvc() const;
    bool NetUvc() const;
    bool Colour() const { return State().caps[CapColorMode] != 0; }
    IVideoProcAmp* Amplifier() const;
    void LoadFromDevice();
    void LoadFromNetwork();
    void FollowDevice();
    void ShowTemperature(int32_t value);

    void OnAuto();
    void OnDefaults();
    void OnSlider(wxCommandEvent& event);
    void OnRelease();

    int32_t capabilities_ = 0;
    bool dragging_ = false;
    bool held_ = false;  // the mouse holds the slider
    wxCheckBox* autoBox_;
    wxSlider* slider_;
    wxStaticText* text_;
    wxTimer pollTimer_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kWhiteBalanceUvc;
}  // namespace pane_group
