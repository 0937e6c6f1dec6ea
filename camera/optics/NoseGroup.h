// NoseGroup.h - the nosepiece group of the camera pane: a button per objective and the serial link that
// turns the nosepiece and follows its reports.
#pragma once

#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "camera/CameraGroup.h"
#include "camera/optics/NoseSerialLink.h"

class SlotButtonRow;

enum NoseGroupId : int {
    kNoseOptions = 1065,
};

// What the group needs of the windows above the pane, set by the main frame.
struct NoseGroupLink {
    // The current objective changed: the magnification and unit lists follow, the live view recalibrates.
    std::function<void()> positionChanged;
    // "Options...": opens the Nosepieces dialog.
    std::function<void()> openOptions;
};
void SetNoseGroupLink(NoseGroupLink link);

class CCameraNoseDlg : public CCameraBaseDlg {
  public:
    CCameraNoseDlg(wxWindow* parent, const CameraGroupContext& context);
    ~CCameraNoseDlg() override;

    void InitControls() override;

    // Opens the configured port; a failure is told unless silent.
    void OpenPort(bool silent);
    void ClosePort();
    bool IsPortOpen() const { return link_.IsOpen(); }
    // Turns a motorised nosepiece to a position (0..8).
    void MoveToPosition(int index);
    void QueryPosition();
    // Buttons labelled and laid out for the current configuration, enabled while the port is open.
    void UpdateSlotLabels();
    void UpdateButtons();
    // A device arrived: after a short wait the closed port is reopened silently.
    void OnDeviceArrival();
    // The configuration changed: the port closes, the buttons follow, a complete one is opened again.
    void OnConfigChanged();

    const SlotButtonRow& Slots() const { return *slots_; }

  private:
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
