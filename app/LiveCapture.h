// LiveCapture.h - the capture and recording commands of a live frame.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>

#include "capture/CaptureMetadataFill.h"
#include "files/CaptureMetadata.h"
#include "platform/picfile/DibLayout.h"

class CVideoFrame;
class FrameMessageEvent;
struct AppState;

// The commands of a live frame that take pictures from its video: Capture Image into a new image
// window, Save As and Quick Save of the live frame, and Start/Stop Record of the video into a SER,
// AVI or MP4 file, with the recording's readout in the main frame's status bar. The frame offers
// its commands to this handler first.
class LiveCapture : public wxEvtHandler {
  public:
    static constexpr int kCaptureImage = 30835;
    static constexpr int kRecord = 30823;
    static constexpr int kStatusTimer = 64;
    static constexpr int kTimeLapse = 30844;
    static constexpr int kTimeLapseTimer = 3;

    LiveCapture(CVideoFrame& frame, const AppState& state);
    ~LiveCapture() override;

    // The live frame in the capture format (0 RGB24, 1 RAW, 2 RGB48), cut to the view's selection
    // when `crop` is set; null when there is no frame of the live size.
    DibBuffer GrabFrame(bool still, int format, CaptureMetadata* metadata, bool crop);
    bool CanGrab() const;
    void CaptureImage();
    // Quick Save of the live frame; true with `path` set when a file was written.
    bool QuickSaveLiveFrame(std::string& path, bool plainFrame);
    bool SaveLiveFrameAs(bool plainFrame);
    void ToggleVideoRecording();
    bool RecordingAllowed() const;
    // The view's record-state message: a recording ended.
    void OnRecordEnded();
    // The status text of the running recording, empty when none.
    std::string RecordStatus() const;

    // Automatic capture of astronomy mode: one frame every Autoastro\AutoastroInteval seconds into
    // the image folder through the capture workers, AutoastroTimes frames when its limit is on.
    void ToggleTimeLapse();
    void AutoCaptureTick();
    void StopTimeLapse();
    bool TimeLapseRunning() const { return timeLapse_; }
    wxTimer& TimeLapseTimer() { return timeLapseTimer_; }
    std::string TimeLapseStatus() const;

  private:
    // The live source as the capture metadata reads it.
    CaptureMetadataSource LiveMetadataSource() const;
    void OnCommand(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void OnViewMessage(FrameMessageEvent& event);
    void OnStatusTimer(wxTimerEvent& event);
    void SetRunModeRecording();
    void ShowStatus(const std::string& text);

    CVideoFrame& frame_;
    const AppState& state_;
    wxTimer statusTimer_;
    std::string recordPath_;
    wxTimer timeLapseTimer_;
    bool timeLapse_ = false;
    int32_t totalImages_ = 0;
    int32_t remaining_ = 0;
    int32_t discarded_ = 0;
    std::string imageFolder_;
};

class CaptureWorkers;
// The program's one save queue of automatically captured frames; a failed write is shown with
// "ids_savefilefail2" and the path.
CaptureWorkers& ProgramCaptureWorkers();
