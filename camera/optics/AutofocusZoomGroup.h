// AutofocusZoomGroup.h - the autofocus-and-zoom group of the camera pane for a network camera or a
// capture-engine device with a motorised zoom lens: focus and zoom sliders with step buttons and typed
// values, the autofocus mode and a Reset to the camera's defaults.
#pragma once

#include <wx/timer.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class CAfButton;
class CRepeatButton;
class wxButton;
class wxRadioButton;
class wxSlider;

enum AutofocusZoomGroupId : int {
    kAfzFocusSlider = 1585,
    kAfzFocusUp = 1092,
    kAfzFocusDown = 1101,
    kAfzFocusValue = 1141,
    kAfzZoomSlider = 1726,
    kAfzZoomUp = 1131,
    kAfzZoomDown = 1063,
    kAfzZoomValue = 1177,
    kAfzAuto = 1586,
    kAfzManual = 1587,
    kAfzOnce = 1570,
    kAfzReset = 1251,
};

class CCameraAfdmDlg : public CCameraBaseDlg {
  public:
    CCameraAfdmDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    // A network camera reported a parameter; the focus and the zoom are followed.
    void OnNetParaChanged(int para, int32_t value);

    bool IsResetPending() const { return resetPending_; }
    bool IsAfRunning() const { return afRunning_; }

  private:
    struct Range {
        int minimum = 0, maximum = 0, defaultValue = 0;
    };

    bool Applies() const;
    bool IsEngine() const;
    // The mode can be changed: a capture-engine device, or a network camera whose mode is available.
    bool ModeAvailable() const;
    void SendMode(int32_t mode);
    void SendFocus(int32_t value);
    void SendZoom(int32_t zoom);
    // A capture-engine device's range of a property, with its default.
    Range EngineRange(int32_t property) const;
    // Reads the ranges, mode, focus and zoom from the camera.
    void ReadCamera(int32_t* mode, int32_t* focus, int32_t* zoom);
    // While a capture-engine device focuses by itself, the focus slider follows its position.
    void PollEngine();
    // A focus the camera reported: the slider follows, and a Reset ends once the default is reached.
    void FollowFocus(int32_t value);
    int FocusOfSlider() const;
    int ZoomOfSlider() const;
    int ZoomSliderPosition(int zoom) const { return zoom_.maximum + zoom_.minimum - zoom; }
    void ApplyFocusPosition(int position);
    void ApplyZoomPosition(int position);
    void ShowFocus(int value);
    void ShowZoom(int zoom);
    void ShowAutoState();
    void SetManualMode();
    // After a zoom change the display shows Auto without telling the camera.
    void FollowZoomChange();
    void EnableFocusControls(bool enable);
    void StepFocus(int delta);
    void StepZoom(int delta);
    void OnReset();
    void OnFocusValue();
    void OnZoomValue();

    bool afRunning_ = false;
    bool resetPending_ = false;
    Range focus_, zoom_;
    wxTimer poll_;
    wxSlider *focusSlider_, *zoomSlider_;
    CRepeatButton *focusUp_, *focusDown_, *zoomUp_, *zoomDown_;
    CAfButton *focusValue_, *zoomValue_;
    wxRadioButton *auto_, *manual_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kZoomFocus;
}  // namespace pane_group
