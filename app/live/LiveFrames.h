// LiveFrames.h - the main frame's side of live video: device commands and opening requests.
#pragma once

#include <wx/mdi.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/DeviceChangeMonitor.h"
#include "app/FrameMessage.h"
#include "app/live/DeviceChangeTimers.h"
#include "app/live/LiveMessages.h"
#include "app/live/VideoFrame.h"

class CCameraPane;

// The main frame's side of live video: the device commands that open a camera in a new live frame,
// the report of a failed opening, and the re-enumeration of cameras after device changes.
class LiveFrames {
  public:
    LiveFrames(wxMDIParentFrame& main, AppState& state, CCameraPane* pane);
    ~LiveFrames();

    // Device-change notices (udev): arrival, removal.
    void OnDeviceArrival();
    void OnDeviceRemoval();
    // Lists the cameras again; true when the list changed.
    bool EnumerateCaptureDevices();

    // Shows a failure text; a message box unless replaced.
    std::function<void(const std::string&)> warn;
    // Asks for a video file to play (Open Video); empty when the user cancels. A file dialog unless replaced.
    std::function<std::string()> chooseVideoPath;
    // Plays a video file in a playback frame; in astronomy mode a SER file opens as an image frame instead.
    void OpenVideoPath(const std::string& path);

  private:
    void OnDeviceCommand(wxCommandEvent& event);
    void BindOpenVideo();
    // Open URL (Ctrl+Alt+Shift+U): the URL dialog, then the stream in a new live frame.
    void BindOpenUrl();
    // Open Broadcast: the engine's broadcast dialog, then the broadcast in a new live frame; and Start/Stop
    // Broadcast while no live frame takes it.
    void BindOpenBroadcast();
    // Open Image Folder and Open Record Folder (Ctrl+I and Ctrl+R in astronomy mode).
    void BindFolderCommands();
    // Activate Video Window (F6) and the Ctrl+Shift+Alt keys F6, F8 (capture) and F4 (quick save) that
    // act on the live frame (LiveHotKeys.cpp).
    void BindHotKeys();
    std::string VideoFileDialog();
    void OnLiveRecord(LiveRecordEvent& event);
    void OnFrameMessage(FrameMessageEvent& event);
    void OnTimer(wxTimerEvent& event);
    void StartTimers(const std::vector<DeviceChangeTimers::Start>& starts);
    CVideoFrame* CreateVideoFrame(ViewKind kind);
    void ReportOpenFailure(const LiveRecordEvent& event);

    wxMDIParentFrame& main_;
    AppState& state_;
    CCameraPane* pane_;
    DeviceChangeTimers counters_;
    std::array<std::unique_ptr<wxTimer>, 5> timers_;
    std::unique_ptr<DeviceChangeMonitor> monitor_;
};

// True for a path whose extension is one of the video formats the player takes.
bool IsVideoFilePath(const std::string& path);

// The text of a failed opening: for a file by its result code, for a device with the system's text.
std::string OpenFailureText(int32_t result, bool file, const std::string& name);
