// AutofocusZoomGroup.h - the autofocus-and-zoom group of the camera pane for a network camera with a
// motorised zoom lens: focus and zoom sliders with step buttons and typed values, the autofocus mode and
// a Reset to the camera's defaults.
#pragma once

#include <cstdint>

#include "camera/CameraGroup.h"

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

  private:
    struct Range {
        int minimum = 0, maximum = 0, defaultValue = 0;
    };

    bool Applies() const;
    void SendMode(int32_t mode);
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

    static constexpr uint32_t kFocusPara = 25;
    static constexpr uint32_t kModePara = 26;
    static constexpr uint32_t kZoomPara = 41;

    bool afRunning_ = false;
    bool resetPending_ = false;
    Range focus_, zoom_;
    wxSlider *focusSlider_, *zoomSlider_;
    CRepeatButton *focusUp_, *focusDown_, *zoomUp_, *zoomDown_;
    CAfButton *focusValue_, *zoomValue_;
    wxRadioButton *auto_, *manual_;
};
