// NoseGroup.h - the nosepiece group of the camera pane: a button per objective, the serial link that
// turns the nosepiece and follows its reports, and calibrating the current objective.
#pragma once

#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/optics/NoseSerialLink.h"

class SlotButtonRow;
struct CalibrationPosition;

enum NoseGroupId : int {
    kNoseOptions = 1065,
    kNoseGroupCalibrate = 1758,
};

// What the group needs of the windows above the pane, set by the main frame.
struct NoseGroupLink {
    // The current objective changed: the magnification and unit lists follow, the live view recalibrates.
    std::function<void()> positionChanged;
    // "Options...": opens the Nosepieces dialog.
    std::function<void()> openOptions;
    // Whether a live video window is open, and opening its calibration dialog for an objective.
    std::function<bool()> liveFrameExists;
    std::function<void(const CalibrationPosition&)> calibrate;
    // Closes the live video's calibration dialog when `owner` opened it.
    std::function<void(const void* owner)> closeCalibration;
};
void SetNoseGroupLink(NoseGroupLink link);
bool NoseLiveFrameExists();
// Opens the live video's calibration dialog for the objective; nothing without a live video window.
void OpenNoseCalibration(const CalibrationPosition& position);
void CloseNoseCalibration(const void* owner);

class CCameraNoseDlg : public CCameraBaseDlg {
  public:
    CCameraNoseDlg(wxWindow* parent, const CameraGroupContext& context);
    ~CCameraNoseDlg() override;

    void InitControls() override;
    // A camera came or went, and with it perhaps the live video: "Calibrate..." follows.
    void UpdateControls() override { UpdateButtons(); }

    // Opens the configured port; a failure is told unless silent.
    void OpenPort(bool silent);
    void ClosePort();
    bool IsPortOpen() const { return link_.IsOpen(); }
    // Turns a motorised nosepiece to a position (0..8).
    void MoveToPosition(int index);
    void QueryPosition();
    // Buttons labelled and laid out for the current configuration, enabled while the port is open;
    // "Calibrate..." also needs a live video window and no Nosepieces dialog open.
    void UpdateSlotLabels();
    void UpdateButtons();
    // A device arrived: after a short wait the closed port is reopened silently.
    void OnDeviceArrival();
    // The configuration changed: the port closes, the buttons follow, a complete one is opened again.
    void OnConfigChanged();

    const SlotButtonRow& Slots() const { return *slots_; }

  private:
    // The live video's calibration dialog for the current objective of the current configuration.
    void CalibrateCurrentPosition();
    bool CalibrateAllowed() const;
    void OnSerialData();
    void OnSerialError(int error);
    void SetCurrentPosition(int index);
    void Warn(const std::string& text);
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<SlotButtonRow> slots_;
    NoseSerialLink link_;
    bool reopenAllowed_ = false;
    wxTimer firstOpen_;
    wxTimer deferredReopen_;
    wxTimer meridanPoll_;
    wxTimer arrival_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kNose;
}  // namespace pane_group
