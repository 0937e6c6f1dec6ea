// AutofocusGroup.h - the autofocus group of the camera pane for a network camera with a focus distance
// scale or a capture-engine device with autofocus: the focus motor on a slider, step buttons, typed
// distance and step, and the autofocus mode.
#pragma once

#include <wx/timer.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/optics/FocusScale.h"
#include "platform/orielnam/OrielnamParams.h"

class CAfButton;
class CRepeatButton;
class wxButton;
class wxRadioButton;
class wxSlider;
class wxStaticText;

enum AutofocusGroupId : int {
    kAfAuto = 1586,
    kAfManual = 1587,
    kAfOnce = 1570,
    kAfConjugate = 1556,
    kAfSlider = 1585,
    kAfStepUp = 1092,
    kAfStepDown = 1101,
    kAfStepMaximum = 1604,
    kAfStepMinimum = 1605,
    kAfDistanceMaximum = 1581,
    kAfDistanceMinimum = 1582,
    kAfDistance = 1600,
    kAfStep = 1602,
    kAfMount = 1584,
};

class CCameraAfDlg : public CCameraBaseDlg {
  public:
    CCameraAfDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    // A network camera reported a parameter; only the focus position is followed.
    void OnNetParaChanged(int para, int32_t value);

    bool IsAfRunning() const { return afRunning_; }
    const FocusRanges& Ranges() const { return ranges_; }

  private:
    bool Applies() const;
    bool IsEngine() const;
    bool FocusAvailable() const { return Applies() && (IsEngine() || ParaSupported(kNetParaFocus)); }
    void SendMode(int32_t mode);
    void SendFocus(int32_t value);
    // A capture-engine device's ranges, mode and position; false when its position cannot be read.
    bool ReadEngine(int32_t* mode, int32_t* value);
    // While the device focuses by itself, the slider follows its position.
    void PollEngine();
    void EnableFocusControls(bool enable);
    int FocusOfSlider() const;
    void ApplyFocusPosition(int position);
    void ShowFocusPosition(int value);
    void Step(int delta);
    void OnDistance();
    void OnStep();

    bool afRunning_ = false;
    FocusRanges ranges_;
    wxTimer poll_;
    wxRadioButton *auto_, *manual_;
    wxButton *once_, *conjugate_;
    wxSlider* slider_;
    CRepeatButton *up_, *down_;
    wxStaticText *stepMaximum_, *stepMinimum_, *distanceMaximum_, *distanceMinimum_;
    CAfButton *distance_, *step_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kAutofocus;
}  // namespace pane_group
