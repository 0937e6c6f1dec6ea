// LensGroup.h - the lens group of the camera pane for an interchangeable electronic lens on a driver
// camera, a capture-engine device or a network camera: its name, focal length and focus type, the focus
// position and the aperture on sliders, the lens AF mode and the working-distance limits, followed by
// polling the lens.
#pragma once

#include <wx/timer.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/optics/LensRecord.h"

class CRepeatButton;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

enum LensGroupId : int {
    kLensName = 1751,
    kLensCalibrate = 1758,
    kLensFocal = 1755,
    kLensType = 1753,
    kLensApertureSlider = 1762,
    kLensApertureDown = 1063,
    kLensApertureUp = 1131,
    kLensApertureFirst = 1186,
    kLensApertureCurrent = 1336,
    kLensApertureLast = 1145,
    kLensFocusSlider = 1585,
    kLensFocusDown = 1101,
    kLensFocusUp = 1092,
    kLensFocusMinimum = 1177,
    kLensFocusPosition = 1182,
    kLensFocusMaximum = 1141,
    kLensManual = 1587,
    kLensAuto = 1586,
    kLensOnce = 1570,
    kLensFixedDistance = 1764,
    kLensNear = 1039,
    kLensFar = 1041,
};

// The driver library's lens names and autofocus step; until they are set lenses have no names and the
// step is 5.
void SetLensLibrary(LensNameLookup names, uint32_t focusStep);

class CCameraEflDlg : public CCameraBaseDlg {
  public:
    CCameraEflDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void OnRunModeChanged(uint32_t set, uint32_t bits) override;

    bool LensShown() const { return lensShown_; }
    // One poll of the lens, as the group's timer runs it.
    void Poll();

  private:
    bool Applies() const;
    bool Read(uint32_t engineProperty, uint32_t netPara, int32_t* value) const;
    void Write(uint32_t engineProperty, uint32_t netPara, int32_t value) const;
    // The lens AF mode in force, whatever it is; ReadState takes only Manual, Once and Auto.
    bool ReadModeInForce(int32_t* state) const;
    bool ReadState(int32_t* state) const;
    bool ReadLens(LensRecord* record) const;
    void SetLensMode(int32_t mode);
    void ShowModeControls(int32_t mode);
    void EnableLensControls(bool enable);
    void EnableModeControls(bool enable);
    void ShowFocusRange(const LensRecord& lens);
    void ShowApertureList(const LensRecord& lens);
    void ShowApertureIndex(int index);
    void ShowLensType(const LensRecord& lens, int32_t state);
    void ShowFirstPoll(int32_t state);
    void ShowLaterPoll(int32_t state);
    void StepFocus(int direction);
    void StepAperture(int direction);
    void SendFocus(int position);
    void SendAperture(int index);
    void OnOnce();

    bool lensShown_ = false;
    int32_t modeShown_ = -1;
    bool focusSettled_ = true, apertureSettled_ = true;
    LensRecord read_, shown_;
    wxString onceCaption_;
    wxTimer poll_, focusSettle_, apertureSettle_;
    wxTextCtrl *name_, *focal_, *type_, *near_, *far_;
    wxButton *calibrate_, *once_;
    wxSlider *aperture_, *focus_;
    CRepeatButton *apertureDown_, *apertureUp_, *focusDown_, *focusUp_;
    wxStaticText *apertureFirst_, *apertureCurrent_, *apertureLast_;
    wxStaticText *focusMinimum_, *focusPosition_, *focusMaximum_;
    wxRadioButton *manual_, *auto_;
    wxCheckBox* fixedDistance_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kLens;
}  // namespace pane_group
