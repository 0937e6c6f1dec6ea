// TriggerGroup.h - the capture group of trigger cameras: video and trigger mode, the software trigger cycles.
#pragma once

// Trigger cameras show this group first in the pane, in place of the capture group: Snap, Record, the
// resolution and the capture format. In video mode it sets auto exposure, exposure and gain like the
// exposure group; in trigger mode it takes the trigger exposure and gain as typed values and runs the
// software trigger: one frame, continuous frames, continuous frames while recording or a counted burst.

#include <wx/timer.h>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/trigger/TriggerSequencer.h"

class CExposureButton;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

enum TriggerGroupId : int {
    kTriggerVideoRadio = 1162,
    kTriggerModeRadio = 1461,
    kTriggerSource = 1496,
    kTriggerSeconds = 1434,
    kTriggerMilliseconds = 1480,
    kTriggerMicroseconds = 1435,
    kTriggerGainEdit = 1433,
    kTriggerSingle = 1467,
    kTriggerLoop = 1468,
    kTriggerMultiple = 1471,
    kTriggerCount = 1474,
    kTriggerResolution = 1147,
    kTriggerStillResolution = 1047,
    kTriggerFormat = 1166,
    kTriggerOptions = 1478,
    kTriggerAeOptions = 1063,
};

enum TriggerMode : int { kTriggerVideo = 0, kTriggerSoftware = 1, kTriggerExternal = 2 };
enum TriggerState : int {
    kTriggerIdle = 0,
    kTriggerOne = 1,
    kTriggerLooping = 2,
    kTriggerRecording = 3,
    kTriggerBurst = 4
};

// The program's trigger state, shared by the trigger group and the live view.
struct TriggerSession {
    int mode = kTriggerVideo;
    int state = kTriggerIdle;
    bool mix = false;
    bool mixSupported = false;
    // The camera answers the UART and exposure-active-output I/O controls.
    bool uartSupported = false;
    bool exposureActiveSupported = false;
    int64_t lastTriggerTick = 0;
    bool retryEnabled = true;
    // Developer mode: each mode change is stored (CameraTrigger\Trigger) and a camera opens in it again.
    bool developerMode = false;
    // The camera runs a stored plan by itself (hardware sequencer).
    bool sequencerSupported = false;
    // The live camera's plan for Multiple runs and how it runs (SequencerMode); disabled at each camera open.
    int sequencerMode = kSequencerDisabled;
    SequencerSet sequencerSet;
};
TriggerSession& AppTriggerSession();

// The trigger mode a driver camera of these model flags opens in, in developer mode: the stored
// CameraTrigger\Trigger, the external trigger only for models that have it; 0 for other models.
int StoredTriggerMode(const SettingsStore& settings, uint64_t modelFlags);

class CCameraTriggerDlg : public CCameraBaseDlg {
  public:
    // quickSaveButton: 1 the Record button quick-saves, 2 the Snap button, 0 neither.
    CCameraTriggerDlg(wxWindow* parent, const CameraGroupContext& context, int quickSaveButton = 0);

    void InitControls() override;
    void OnCameraOpened() override;
    void UpdateControls() override;
    void RefreshValues(bool reset) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

    // A frame of the camera arrived in trigger mode (true), or the camera reported a trigger that may
    // have produced none (false).
    void OnTriggerFrame(bool frameArrived);
    // The driver changed the exposure (auto exposure): the video-mode values are read again.
    void OnExposureChanged();

    // Frames expected and counted by the current burst.
    uint16_t ExpectedFrames() const { return requestedCount_; }
    uint16_t CountedFrames() const { return counter_; }
    uint32_t VideoExposure() const { return videoExposure_; }
    // Exposure (µs) and gain from elsewhere in the program, as the user would set them in video mode:
    // "Auto Exposure" follows `automatic` through its click; manual values then go to the camera.
    void SetExposure(uint32_t exposure, uint16_t gain, bool automatic);
    // Milliseconds without a frame after which a software trigger of a single-trigger model is sent
    // again, for the trigger exposure in use.
    uint32_t TimeoutLimitMs() const;
    // The sequencer page applied a plan of `steps` steps.
    void SetSequenceLength(size_t steps);
    // Refills the capture-format list from the camera's sample format and tells the capture engine.
    void FillCaptureFormats();
    // The advanced page changed `mix`: the trigger option and the trigger buttons follow it.
    void OnTriggerMixChanged();
    // Whether Snap must take a still through the camera: a RAW capture by the camera's own image
    // processor, or (cameras with still resolutions, video mode) a still size other than the video's.
    bool IsIspEnabled() const;
    // The gain display preference changed: the camera's gain is shown again in the new form.
    void RefreshGainText();

  private:
    uint64_t ModelFlags() const;
    bool SoftwareTriggerAvailable() const;
    // The camera has programmable I/O lines and a trigger: its source list names them.
    bool HasIoLines() const;
    // The index of the software trigger in the source list.
    int SoftwareSourceIndex() const;
    // Trigger cameras of device type 15 have no gain.
    bool HasGain() const;
    void ReadRanges();
    void ReadGain();
    void ShowExposure();
    void ShowGainText(uint16_t gain);
    void ShowTriggerExposure(uint32_t us);
    void ShowModeControls();
    void ApplyTriggerMode();
    void ApplyTriggerOptions();
    void EnableTriggerInputs();
    void EnableTriggerButtons();
    void EnableExposureControls();
    // Writes the exposure kept for video mode (0) or trigger mode (1); applied at once in that mode.
    void PutModeTime(int mode, uint32_t us);
    // Tells the capture engine the trigger mode and the cycle `state`.
    void TellEngine(int state) const;
    // 0 when the fields hold no valid exposure (the user was told when that needs telling).
    uint32_t ReadTriggerExposure();
    // -1 when the gain field holds no valid gain (the user was told).
    int ReadTriggerGain();
    void ApplyTimeAndGain(uint32_t time, int gain);
    // Video mode only: an exposure within the slider's range and a gain within the gain range.
    void ApplyExposureAndGain(uint32_t exposure, uint16_t gain);
    void SendTrigger(uint16_t count);
    bool NeedsNextTrigger() const;
    void EndCycle();
    // Tells the live frame the counted and expected frames of the running burst.
    void ShowTriggerStatus() const;
    void StartCountdown(uint32_t total, uint32_t mode) const;
    void ShowMultipleCaption();
    void NextSequenceStep();
    void RunSequenceStep(size_t i);
    void OnOptions(wxCommandEvent& event);
    void OnAeOptions(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void EnableOptionsButton();

    void OnVideoMode(wxCommandEvent& event);
    void OnTriggerModeClick(wxCommandEvent& event);
    void OnTriggerSource(wxCommandEvent& event);
    // The mode, mix and camera settings that follow the selected trigger source.
    void SettleTriggerSource();
    // A trigger exposure or gain typed (on each change) or confirmed with Enter: in external trigger mode
    // a valid value reaches the camera at once.
    void OnTriggerTimeTyped(bool enter);
    void OnTriggerGainTyped(bool enter);
    // The count field's burst count in external mode: kept and sent to the camera's burst counter.
    void ApplyBurstCount(bool showErrors);
    // Leaving trigger mode: a gain typed and not yet written is written.
    void ApplyGainEdit();
    void ShowRealExposure();
    // start false: applies count, exposure and gain in external mode without triggering.
    void StartMultiple(bool start);
    void OnSingle(wxCommandEvent& event);
    void OnLoop(wxCommandEvent& event);
    void OnMultiple(wxCommandEvent& event);
    void OnAutoExposure(wxCommandEvent& event);
    // Live stitching and live focus stacking switch a ticked automatic exposure off while they run, when
    // their section's "DisableAutoExpo" asks for it, and on again after.
    void SuspendAutoExposureForLiveWork(uint32_t set, uint32_t changed);
    void OnSlider(wxCommandEvent& event);
    void OnExposureButton(wxCommandEvent& event);
    void OnGainButton(wxCommandEvent& event);
    void OnTimeoutTimer(wxTimerEvent& event);
    // Sends the next trigger of a loop, recording or burst, once the frame's event has returned.
    void SendNextTrigger();
    void FillResolutions();
    // Cameras with their own still resolutions (device type 13) show the still-size list.
    bool HasStillSizes() const;
    void EnableSnapResolution();
    void EnableSnapButton();
    void OnStillResolution(wxCommandEvent& event);
    // Writes the video-mode exposure and a valid typed trigger exposure to the camera.
    void ApplyModeExposures();
    void OnSnap(wxCommandEvent& event);
    void OnRecord(wxCommandEvent& event);
    void OnTriggerRecord();
    void OnResolution(wxCommandEvent& event);
    void OnFormat(wxCommandEvent& event);

    uint16_t gainMin_ = 0, gainMax_ = 0, gainDefault_ = 0;
    uint32_t exposureMin_ = 0, exposureMax_ = 0, exposureDefault_ = 0, sliderMax_ = 0;
    uint32_t shownExposure_ = 0, videoExposure_ = 0, triggerExposure_ = 0;
    uint16_t counter_ = 0, requestedCount_ = 2;
    bool filling_ = false, dragging_ = false, recordPending_ = false, gainDirty_ = false;
    // Automatic exposure was switched off for live stitching or focus stacking.
    bool aeSuspended_ = false;
    int quickSaveButton_ = 0;
    int captureFormat_ = 0;

    wxButton* snap_ = nullptr;
    wxButton* record_ = nullptr;
    wxChoice* resolution_ = nullptr;
    wxStaticText* stillLabel_ = nullptr;
    wxChoice* stillSize_ = nullptr;
    wxChoice* format_ = nullptr;
    wxRadioButton* videoRadio_ = nullptr;
    wxRadioButton* triggerRadio_ = nullptr;
    wxCheckBox* autoBox_ = nullptr;
    wxSlider* exposureSlider_ = nullptr;
    CExposureButton* exposureButton_ = nullptr;
    wxSlider* gainSlider_ = nullptr;
    CExposureButton* gainButton_ = nullptr;
    wxChoice* source_ = nullptr;
    wxTextCtrl* timeEdits_[3] = {};
    wxTextCtrl* gainEdit_ = nullptr;
    wxButton* single_ = nullptr;
    wxButton* loop_ = nullptr;
    wxButton* multiple_ = nullptr;
    wxTextCtrl* count_ = nullptr;
    wxString captions_[3];
    wxTimer timeout_;
    // Defers the next trigger to the event loop, so a stream of triggered frames leaves the user's input
    // its turn instead of chaining frame event to trigger to frame event.
    wxTimer nextTrigger_;
    // The delay before a plan step.
    wxTimer stepDelay_;
    wxSlider* targetSlider_ = nullptr;
    wxStaticText* targetText_ = nullptr;
    wxButton* options_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kTrigger;
}  // namespace pane_group
