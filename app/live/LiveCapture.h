// LiveCapture.h - the capture and recording commands of a live frame.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "capture/CaptureMetadataFill.h"
#include "capture/FrameCallbackLatch.h"
#include "capture/LiveGrab.h"
#include "capture/RecordNaming.h"
#include "capture/TimeLapseJob.h"
#include "files/CaptureMetadata.h"
#include "files/CaptureNaming.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/picfile/DibLayout.h"

class CVideoFrame;
class wxWindow;
class FrameMessageEvent;
struct AppState;

// The commands of a live frame that take pictures from its video: Capture Image into a new image
// window, Save As and Quick Save of the live frame, and Start/Stop Record of the video into a SER,
// AVI or MP4 file, with the recording's readout in the main frame's status bar. The frame offers
// its commands to this handler first.
class LiveCapture : public wxEvtHandler {
  public:
    static constexpr int kStatusTimer = 64;
    static constexpr int kTimeLapseTimer = 3;
    static constexpr int kBatchTimer = 66;
    static constexpr int kNoticeTimer = 67;

    LiveCapture(CVideoFrame& frame, const AppState& state);
    ~LiveCapture() override;

    // The live frame in the capture format (0 RGB24, 1 RAW, 2 RGB48), cut to the view's selection
    // when `crop` is set; null when there is no frame of the live size.
    // `overlay` draws into the whole frame before the cut.
    DibBuffer GrabFrame(bool still, int format, CaptureMetadata* metadata, bool crop,
                        const std::function<void(uint8_t*)>& overlay = {});
    bool CanGrab() const;
    // Capture Image from the live frame, or with `still` from the still the camera delivered last.
    void CaptureImage(bool still = false);
    // Whether pictures of the live frame come from the camera's still capture (the capture group's
    // still resolution differs from the live one).
    bool NeedsStillCapture() const;
    // Whether the frame's network camera takes stills of its own (device flag 0x8).
    bool NetworkStills() const;
    // Pictures of the live frame are stills the camera takes: a network camera's, or the capture group's.
    bool TakesStills() const { return NetworkStills() || NeedsStillCapture(); }
    // A network camera's still arrived: `header` is its 40-byte bitmap header, `data` its pixels
    // (uncompressed) or a JPEG file; it goes where `type` says.
    void OnNetworkStillArrived(const std::vector<uint8_t>& header, const std::vector<uint8_t>& data,
                               int type);
    // Asks the camera for a still of `type` (0 new window, 1 Save As, 2 Quick Save, 3 Quick Save and
    // open); refused while one is awaited, during a batch and during a time-lapse. 0 or an HRESULT.
    int32_t GrabStill(int type);
    bool StillPending() const { return stillPending_; }
    // The engine's still message: the still of `type` arrived (or not) and goes where its type says.
    void OnStillArrived(int type, bool arrived);
    // Draws the grid shown over the live video into a whole grabbed frame, or with scales other than 1
    // into a still of another size at the same places in the scene.
    void BurnLiveGrid(uint8_t* dib, double scaleX = 1, double scaleY = 1) const;
    // Quick Save of the live frame; true with `path` set when a file was written. `plainFrame`: the
    // camera's last still instead, saved without measurements.
    bool QuickSaveLiveFrame(std::string& path, bool plainFrame);
    // Quick Save of a RAW frame: FITS in astronomy mode, else DNG or RAW by titleext\raw.
    bool QuickSaveRawFrame(DibBuffer dib, const CaptureMetadata& metadata, std::string& path);
    // Quick Save of an image taken from the live frame (freed afterwards); a microscope picture keeps
    // `layers`, or without them its calibration `pixelsPerMetre` when that is above 0.
    bool QuickSaveImage(DibBuffer dib, const CaptureMetadata& metadata, bool plainFrame, std::string& path,
                        double pixelsPerMetre = 0, std::vector<uint8_t> layers = {});
    bool SaveLiveFrameAs(bool plainFrame);
    // A quick save of `path` was announced: for 10 s the source pane names it and opens its folder.
    void NoteQuickSave(const std::string& path);
    // A recording ended: for 10 s the source pane shows its final readout and opens its folder.
    void NoteRecordingEnded(FramehubHandle handle);
    // Ends the notice when its 10 s are over.
    wxTimer& NoticeTimer() { return noticeTimer_; }
    // The folder a double click on the source pane opens while a time-lapse, batch or recording runs
    // or a quick save is recent (empty: nothing opens); nullopt when the source itself decides.
    std::optional<std::string> SourcePaneFolder() const;
    // Start/Stop Record; `quick` (the camera's record button) records without the wizard.
    void ToggleVideoRecording(bool quick = false);
    // Batch Record: BatchRecord\Number recordings of a driver camera, BatchRecord\Inteval seconds
    // apart; the command again ends the batch.
    void ToggleBatchRecording();
    bool BatchRunning() const { return batch_; }
    wxTimer& BatchTimer() { return batchTimer_; }
    bool RecordingAllowed() const;
    // Start/Stop Broadcast: the engine asks for the address and sends the live video there; a failed
    // start is shown with its code. Only a previewing driver camera or engine device broadcasts, and
    // not while it records, takes a still, or runs a batch or a time-lapse.
    void ToggleBroadcast();
    bool BroadcastAllowed() const;
    // The view's record-state message: a recording ended; the user is told of a failed write or of
    // frames dropped.
    void OnRecordEnded();
    // The source pane's text: what runs and how far it is, the quick-save notice, the captures waiting to
    // be written, or the device's name; the readouts are also the pane's tooltip.
    void UpdateSourcePane();

    // Time-lapse: in astronomy mode one frame every Autoastro\AutoastroInteval seconds into the
    // image folder through the capture workers, AutoastroTimes frames when its limit is on; in
    // microscope mode as the time-lapse wizard sets it up, into numbered images or one AVI file.
    void ToggleTimeLapse();
    void AutoCaptureTick();
    void StopTimeLapse();
    bool TimeLapseRunning() const { return timeLapse_; }
    wxTimer& TimeLapseTimer() { return timeLapseTimer_; }
    const TimeLapseJob& Job() const { return job_; }
    // The time-lapse's AVI file was finished by its writer.
    void OnAviClosed(bool ok);

    // The frame's source was opened or is about to close: the engine's per-frame callback, which
    // saves triggered frames and ticks a capture-every-frame series, follows the source.
    void OnSourceOpened();
    void OnSourceClosing();
    // Takes what saving a triggered frame needs from the windows and settings of now; the status
    // timer repeats it, so a changed choice holds from the next tick.
    void PublishTriggerSave();

  private:
    // The live source as the capture metadata reads it.
    CaptureMetadataSource LiveMetadataSource() const;
    void OnCommand(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void OnViewMessage(FrameMessageEvent& event);
    void OnStatusTimer(wxTimerEvent& event);
    // The pane's run-mode bits of recording (0x1) and broadcasting (0x10) as the engine reports them.
    void SetRunModeFromEngine();
    struct SourcePaneText {
        std::string text;
        bool tip = false;  // a readout, repeated as the pane's tooltip
        std::string path;  // a file the text names after it, shortened to the pane's width
    };
    // The first of the source pane's readouts that applies; nullopt keeps the pane's text.
    std::optional<SourcePaneText> MakeSourcePaneText();
    std::string TimeLapseStatus() const;
    // A running recording's readout, with the batch's position while an astronomy batch runs.
    std::string RecordStatus(FramehubHandle handle);
    std::string BatchPauseStatus();
    // The next recording's file and limits by the Record settings; nullopt when the user cancelled.
    std::optional<RecordTarget> NextRecordTarget(bool allowRename);
    // Starts recording into the next file; false (after naming the file) when it could not start.
    bool StartRecording(bool allowRename);
    // Microscope: the engine's record wizard (Record\QuickRecord skips it) names the file; false when
    // nothing records.
    bool StartMicroscopeRecording(bool quick);
    void OfferRecordWizard(FramehubHandle handle);
    bool BatchAllowed() const;
    void NextBatchRecording();
    void ContinueBatchRecording();
    // Runs the wizard and prepares the microscope job; false when nothing is to start.
    bool PrepareMicroscopeTimeLapse();
    // Tells the user the video file at `path` could not be written.
    void ShowVideoFailure(const std::string& path);
    // What goes with a capture of the live frame: its measurements as layers or drawn in (font height
    // and weight), and the grid with its scale across and down from the video to the picture.
    struct CaptureOverlays {
        std::vector<uint8_t> layers;
        std::optional<std::pair<int, int>> burn;
        std::optional<std::pair<double, double>> grid;
    };
    // `still`: a picture other than the live frame (no measurements); `rgb24`: measurements can be drawn
    // in; `width` x `height`: the whole picture's size. May ask for the label options.
    CaptureOverlays PlanCaptureOverlays(bool still, bool rgb24, int width, int height);
    void ApplyCaptureOverlays(const CaptureOverlays& plan, uint8_t* dib);
    // A new image window with the capture, its capture values, and its layers and calibration when it has
    // any.
    void OpenCapture(DibBuffer dib, std::vector<uint8_t> layers, const CaptureMetadata& metadata,
                     double pixelsPerMetre = 0);
    // Microscope, Settings\CaptureWithMeasurement 0: the measurements on the video are drawn into a
    // 24-bit frame to be saved, after the label options unless ExportOptions\ShowDlg is 0; false when the
    // user cancelled them.
    bool BurnMeasurementsToSave(DibBuffer& dib);
    // Microscope: the live video's calibration scaled to a picture `width` pixels wide; 0 when none.
    double PictureCalibration(int width) const;
    // A still arrived or will not: stills, grabs and recordings are free again.
    void EndStillRequest();
    // The status bar names the quick-saved still; type 3 also opens it.
    void ShowQuickSavedStill(const std::string& path, int type);

    // How an automatically captured frame is named and written, taken on the user-interface thread.
    struct AutoSaveSetup {
        int dpi = 0;
        CaptureMetadataSource source;
        NamingSettings naming;
        bool astronomy = false;
        bool fitsStretch = true;
        bool timestampFile = false;
        bool timestampEnabled = false;
        double calibration = 0;       // microscope: pixels per metre of the live video, 0 when none
        std::vector<uint8_t> layers;  // the calibration-only layer blob going with it
    };
    // Names the grabbed frame and queues it for the capture workers (any thread).
    static void QueueAutoSave(const AutoSaveSetup& setup, DibBuffer dib, const FramehubGrabInfo& info,
                              int format, uint32_t counter);
    AutoSaveSetup CurrentAutoSaveSetup(const NamingSettings& naming) const;

    // What a time-lapse tick needs, taken by the user-interface thread at the start, so that ticks
    // on the capture engine's thread read no window state.
    struct TickSnapshot {
        bool running = false;
        bool everyFrame = false;
        uint32_t run = 0;  // which series
        FramehubHandle handle = nullptr;
        bool avi = false;
        int format = 0;
        AutoSaveSetup save;
        bool counterEnabled = false;
        uint32_t nextCounter = 1;
    };
    // What saving a triggered frame needs, published by the user-interface thread.
    struct TriggerSaveSnapshot {
        bool driverCamera = false;
        bool toDisk = false;  // output target 2: saved by the workers
        bool mix = false;
        bool crop = false;
        LiveRect selection{};
        bool counterEnabled = false;
        AutoSaveSetup save;
    };
    // Engine thread: grabs and queues a triggered frame; false when the frame is not one to save.
    bool SaveTriggeredFrame(FramehubHandle handle);
    enum class TickResult { Idle, Taken, Discarded, Done, Failed };
    // One tick on any thread: grab the frame and queue it, or end the series.
    TickResult RunTick(uint32_t* run = nullptr);
    // User-interface thread: ends the series after a last or failed tick.
    void FinishTimeLapse(TickResult result);
    // The capture engine's per-frame callback in capture-every-frame mode.
    static void OnEngineFrame(void* context);

    CVideoFrame& frame_;
    const AppState& state_;
    wxTimer statusTimer_;
    std::string recordPath_;
    wxTimer timeLapseTimer_;
    bool timeLapse_ = false;
    int32_t totalImages_ = 0;
    std::string imageFolder_;
    TimeLapseJob job_;
    wxTimer batchTimer_;
    bool batch_ = false;
    uint32_t batchIndex_ = 0;
    uint32_t batchCount_ = 0;
    uint32_t batchInterval_ = 0;
    std::chrono::steady_clock::time_point batchStopTime_{};
    // The recording the free space and file size were last measured for, those values, and the status
    // ticks since the recording started (they are measured again every other tick).
    uint64_t measuredStart_ = 0;
    double freeGbMeasured_ = -1;
    double fileKbMeasured_ = 0;
    uint32_t statusTick_ = 0;
    mutable std::mutex tickLock_;
    TickSnapshot tick_;            // under tickLock_
    int32_t remaining_ = 0;        // under tickLock_
    int32_t discarded_ = 0;        // under tickLock_
    TriggerSaveSnapshot trigger_;  // under tickLock_
    uint32_t seqCounter_ = 0;      // under tickLock_: triggered frames numbered so far
    uint32_t seqStart_ = 1;        // under tickLock_: Sequence\SeqStart
    FrameCallbackLatch latch_;
    uint32_t runCount_ = 0;  // series started, user-interface thread
    FramehubHandle callbackHandle_ = nullptr;
    bool stillPending_ = false;
    std::string noticeText_;
    std::string noticePath_;  // the file the notice names after its text
    std::string noticeFolder_;
    wxTimer noticeTimer_;
};

// Closing the program while a time-lapse runs ("ids_exacp") or captured frames wait to be written
// ("ids_exdeq") asks first; false when the user keeps the program running.
bool ConfirmCaptureExit(wxWindow* parent);

class CaptureWorkers;
// The program's one save queue of automatically captured frames; a failed write is shown with
// "ids_savefilefail2" and the path.
CaptureWorkers& ProgramCaptureWorkers();
class AviCaptureQueue;
// The program's one queue of time-lapse AVI frames; a finished file stops the time-lapse of the
// active live frame.
AviCaptureQueue& ProgramAviQueue();
