// CaptureGroup.h - the capture group of the camera pane: Snap, Record, live and still resolution, capture
// format.
#pragma once

// The group at the top of the pane for every camera but the trigger cameras. It never changes a
// resolution itself: the choice goes to the active live frame, which restarts the video.

#include <functional>
#include <vector>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxChoice;

enum CaptureGroupId : int {
    kCaptureSnap = 1092,
    kCaptureRecord = 1101,
    kCaptureLiveSize = 1143,
    kCaptureStillSize = 1147,
    kCaptureFormat = 1152,
};

// How the group reaches the active live frame; each call does nothing when no live frame is active.
struct CaptureGroupLink {
    // Message 1153: the chosen resolution index, live (still false) or still.
    std::function<void(uint32_t index, bool still)> resolution;
    // A command of the live frame (Capture Image kCmdCaptureImage, Start/Stop Record kCmdStartStopRecord,
    // Quick Save).
    std::function<void(int command)> command;
    // The capture format (0 RGB24, 1 RAW, 2 RGB48) the live frame's grabs take.
    std::function<void(int format)> captureFormat{};
    // The trigger mode and trigger cycle state of the live frame's camera, kept by its capture engine.
    std::function<void(int mode, int state)> trigger{};
    // Whether the live frame records.
    std::function<bool()> recording{};
    // Message 1154: the flip group mirrored the picture (1 horizontally, 2 vertically, 0 after a refresh).
    std::function<void(int which)> flip{};
};
void SetCaptureGroupLink(CaptureGroupLink link);
// The link in use; the trigger group reaches the live frame through it as well.
const CaptureGroupLink& CurrentCaptureGroupLink();

// The capture formats a camera offers (0 RGB24, 1 RAW, 2 RGB48) and the one chosen from the stored value.
struct CaptureFormatChoice {
    std::vector<int> listed;
    int chosen = 0;
};
// `driver`: a driver camera whose raw format answered `fourcc` and `bits` (fourcc 0 when it did not).
CaptureFormatChoice ChooseCaptureFormats(bool driver, uint32_t fourcc, uint32_t bits, int stored,
                                         bool preferRgb48);

class CCameraPreviewDlg : public CCameraBaseDlg {
  public:
    // quickSaveButton: 1 the Record button quick-saves, 2 the Snap button, 0 neither.
    CCameraPreviewDlg(wxWindow* parent, const CameraGroupContext& context, int quickSaveButton);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool reset) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;
    // The camera's own record button: one recording starts, unless Record acts as Quick Save or a start
    // is already on its way.
    void StartRecordingFromCamera();

    // Refills the format list and tells the capture engine.
    void FillCaptureFormats();
    int CaptureFormat() const { return captureFormat_; }
    // Whether a Snap must go through the camera's still capture instead of a grab of the live frame.
    bool NeedsStillCapture() const;

  private:
    void FillStillResolutions();
    // A capture-engine camera: its video and still sizes from the engine's lists, and the sizes it runs
    // with selected again by their texts.
    void FillEngineResolutions();
    void SelectEngineSizes();
    // A network camera: the sizes the network library lists, and the fixed capture size when it has one.
    void FillNetworkResolutions();
    void OnNetworkLiveResolution(int selection);
    void UpdateSnapButtons();
    void OnSnap(wxCommandEvent& event);
    void OnRecord(wxCommandEvent& event);
    void OnLiveResolution(wxCommandEvent& event);
    void OnStillResolution(wxCommandEvent& event);
    void OnFormat(wxCommandEvent& event);

    int quickSaveButton_;
    uint32_t stillFlags_ = 0;
    int stillChoice_ = -1;
    bool stillChosen_ = false;
    bool updating_ = false;
    bool duplicateSizes_ = false;
    bool recordPending_ = false;
    int captureFormat_ = 0;
    wxButton* snap_ = nullptr;
    wxButton* record_ = nullptr;
    wxChoice* live_ = nullptr;
    wxChoice* still_ = nullptr;
    wxChoice* format_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kCapture;
}  // namespace pane_group
