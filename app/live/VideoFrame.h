// VideoFrame.h - the live child frame of a camera, network stream or video file.
#pragma once

#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/images/ScopeFrame.h"
#include "app/live/LiveCapture.h"
#include "app/live/LiveMessages.h"
#include "capture/LiveAreaSend.h"
#include "capture/LiveAreas.h"
#include "platform/framehub/Framehub.h"

struct AppState;
class CSt4Dlg;

// The live child frame: a camera, network stream or broadcast (kind LiveCamera) or a video file
// (kind Playback) whose view is the drawing target of the capture engine. It opens the source on
// request, attaches the camera to the camera pane, keeps the live geometry and tears all down when
// it is destroyed.
class CVideoFrame : public CScopeFrame {
  public:
    CVideoFrame(ViewKind kind, const AppState& state, int rulerThickness = 20, int sliderHeight = 20);
    ~CVideoFrame() override;

    bool Create(wxMDIParentFrame* parent, const wxString& title);

    FramehubHandle CaptureHandle() const { return capture_; }
    FramehubHandle ProfileCaptureHandle() const override { return capture_; }
    // Ctrl+Shift+Left/Right turn the watermark, Ctrl+arrows move the marker, Shift+arrows the watermark.
    bool LiveOverlayKey(int dx, int dy, bool control, bool shift) override;
    void* HistogramCamera() const override { return camera_; }
    // ViewFrameHost: the live picture for reports, in RGB24.
    bool CanGrabLivePicture() const override;
    DibBuffer GrabLivePicture() override;
    // The driver camera object of a driver camera, else null.
    void* Camera() const { return camera_; }
    const LiveSourceDescriptor& Source() const { return source_; }
    const std::u16string& DeviceName() const { return deviceName_; }
    LiveCapture* Capture() const { return liveCapture_.get(); }
    // A time-lapse or an astronomy batch runs (LiveEngineCommands.cpp).
    bool CaptureBusy() const;
    // The measuring areas over the live video, in video coordinates.
    const LiveAreas& Areas() const { return liveAreas_; }
    // The reticle over the live video (LiveOverlayKind) and its centre in displayed video pixels.
    int ReticleKind() const { return reticleKind_; }

    // The ROI selection (video pixels) while it is shown and the camera can take a ROI.
    bool RoiSelection(LiveRect* selection) const;
    void SetRoiSelection(const LiveRect& selection);
    // Applies the ROI selection as the camera's ROI (true), or returns to the full frame (false).
    void SetLiveRoi(bool set);
    // A camera whose ROI the frame sets: a driver camera or an engine device. Its ROI read and written the
    // camera's way; four zeros written return to the whole frame.
    bool RoiCamera() const;
    // Applies a sensor rectangle as the camera's ROI; the whole video clears the ROI.
    void ApplyLiveRoi(const LiveIntRect& rect);
    // A driver camera's digital binning (option 23, the factor in its low four bits) and rotation (0, 90,
    // 180, 270), unless the camera has it already (force: set it anyway); the displayed size, areas,
    // calibration and picture follow (LiveGeometryChanges.cpp).
    void SetLiveDigitalBin(int bin, bool force);
    void SetLiveRotation(int degrees, bool force);
    // Message 1184: hardware binning x by y; message 1154: the camera's picture was flipped.
    void OnHardwareBinChanged(int x, int y);
    void OnFlipChanged(bool horizontal);
    // The codec of a network camera or engine device.
    void SetActiveVideoCodec(int codec);
    // ViewFrameHost: a still or a frame in the capture format can be taken from the video now.
    bool CanDragLiveOut(bool still) override;
    // ViewFrameHost: a press on the live picture picks the camera's focus zone (LiveFocusZone.cpp).
    bool OnLivePress(ViewPoint client) override;
    // ViewFrameHost: the measuring areas dragged with the mouse and sent to the camera (LiveAreaDrag.cpp).
    bool BeginLiveAreaDrag(ViewPoint client) override;
    void DragLiveArea(ViewPoint client, bool release) override;
    void CancelLiveAreaDrag() override;
    bool SetLiveAreaHoverCursor(ViewPoint client) override;
    // A driver camera whose model has a focus area the user can place.
    bool SupportsFocusArea() const;
    // ViewFrameHost: Calibrate... refuses binned or reduced video and asks below 100 % (LiveCalibrate.cpp).
    bool ConfirmLiveCalibration() override;
    // ViewFrameHost: a pixel of the latest frame for the pipette (LivePixelReadout.cpp).
    bool LivePixelAt(ViewPoint picture, uint8_t* rgb) override;
    // The focus zone last picked (-1 none).
    int FocusZone() const { return focusZone_; }
    // The focus state the view shows in its top-right corner; empty when it shows none (LiveFocusZone.cpp).
    wxString FocusStatusText() const;
    // The focus state the view's last paint drew in its corner (empty: none).
    const wxString& FocusStatusShown() const { return focusStatusShown_; }
    // The camera started an auto focus: the time is noted and the view drawn again with its focus state.
    void OnAutoFocusStarted();
    // When the last auto focus was asked for (the epoch before any).
    std::chrono::steady_clock::time_point AutoFocusRequestTime() const { return autoFocusRequestTime_; }
    // The focus area's caption: the focus text, a driver camera's autofocus result while a search runs or
    // runs on by itself, and the focus value and luminance of the area in the latest frame.
    wxString FormatFocusAreaCaption() const;
    // Message 1152: shows or hides a measuring area the camera has (LiveAreaState.cpp).
    void OnLiveAreaState(bool show, int area);
    // Whether the grey calibration of area 4 is switched on, and its caption (LiveCalibrateGrey.cpp).
    bool GreyCalibrationOn() const { return greyCalibration_; }
    bool FormatGrayCalibration(wxString& text);
    // Outlines the grey-calibration area with its caption over the picture whose top-left is (left, top).
    void DrawGreyCalibrationArea(wxDC& dc, int left, int top);
    // Starts (mode 1 long exposure, 2 triggered exposure, 3 delay) or stops (mode 0) the countdown of one
    // exposure of `total` tenths of a second in the main window's countdown pane (LiveCountdown.cpp).
    void StartExposureCountdown(uint32_t total, uint32_t mode);
    // Shows the countdown's elapsed time over its total, while it covers three seconds or more.
    void FormatExposureCountdown();
    // A running triggered-exposure countdown starts again for the next triggered frame.
    void ResumeExposureCountdown();
    // A new frame or a requested still restarts a long exposure's countdown.
    void OnCountdownFrame();
    // A driver camera whose model has a temperature sensor or whose temperature can be read
    // (LiveTemperature.cpp).
    bool ReportsTemperature() const;
    // Reads the sensor temperature every 2 s into the camera pane's log and the temperature pane.
    wxTimer& TemperatureTimer() { return temperatureTimer_; }
    // One reading into the log and the temperature pane, in the unit of the Centigrade preference.
    void UpdateTemperaturePane();
    // The open ST4 guide test dialog, or null.
    CSt4Dlg* St4Dialog() const { return st4Dialog_; }
    // ViewFrameHost: the live zoom while the video shows, and the zoom the user chose (LiveZoom.cpp).
    std::optional<ZoomRatio> LiveZoom() const override;
    void ApplyLiveZoom(ZoomRatio ratio, bool fit) override;
    // Where the video's top-left corner is in the view: centred while narrower than the view, else
    // moved by the scroll position.
    wxPoint LiveVideoOrigin() const;

  protected:
    // The capture and recording commands come before the frame's and the view's own.
    bool TryBefore(wxEvent& event) override;

  private:
    void OnLiveRecord(LiveRecordEvent& event);
    void OnOwnMessage(FrameMessageEvent& event);
    void OnViewMessage(FrameMessageEvent& event);
    void CountTriggerFrames();
    // A camera event of the capture engine (code, value) for the groups and the live frame
    // (LiveCameraEvents.cpp).
    void OnCameraEvent(intptr_t code, intptr_t value);
    void OnViewPaint(wxPaintEvent& event);
    void OnViewSize(wxSizeEvent& event);

    void PerformOpening();
    // Starts the opened source in `mode` (video or a trigger mode); a stream, whose peer may be slow or
    // silent, is started on a worker thread while a wait dialog keeps the windows answering. 0x80004004 when
    // the user cancelled.
    int32_t StartSource(int mode);
    // Starts the temperature readout of a driver camera with a sensor; one reading into the log and pane.
    void StartTemperatureReadout();
    // While the video runs or records the machine stays awake, and the screen too unless the
    // preferences let the screen saver start (LiveKeepAwake.cpp).
    void StartKeepAwake();
    void KeepAwakeTick();
    void StopKeepAwake();
    // Message 1153: the video (still false) or still resolution by the camera's index.
    void OnResolutionChanged(uint32_t index, bool still);
    void OnCameraOpened(bool opened);
    void ReadLiveGeometry();
    // kMsgMagnificationChanged and each new video size: the live video, its rulers and its layer set take the
    // calibration of the current nosepiece position or magnification.
    void RefreshLiveCalibration();
    // Hands the capture engine the scale bar and ruler tick of the live video's calibration.
    void UpdateScaleBar();
    void DetachCamera();
    void ReleaseCapture();
    // Fits the video into the view and forgets the zoom the user chose.
    void FitLiveVideo();
    // Shows the video at `ratio` (brought into the zoom steps): the video point at the view's centre
    // stays there, or the video is centred (centreOnVideo); scroll sizes, rulers and the toolbar follow.
    void SetLiveZoomRatio(ZoomRatio ratio, bool centreOnVideo);
    // The zoom the user chose, else the fit.
    void ShowLiveZoom();
    // Re-reads the measuring areas of a driver camera after the video size changed.
    void SyncLiveAreasFromCamera();
    // The engine device's white-balance (and for sam auto-exposure) areas: set to their defaults and sent
    // by the family's rules (LiveEngineAreas.cpp).
    void SyncEngineLiveAreas();
    // The camera the measuring areas go to, and its flips and rotation (LiveAreaDrag.cpp).
    LiveAreaCamera LiveAreasCamera() const;
    CameraTransform LiveAreasTransform() const;
    bool LiveMonochromeModel() const;
    // Which measuring areas show for the camera now.
    void UpdateLiveAreasShown();
    // The area (press or hover order) whose handle lies under a client point, with the handle; -1 none.
    int HitLiveArea(ViewPoint client, bool press, int* handle) const;
    // Sends one area by the rules of a drag step or of the release.
    void SendLiveArea(int area, bool atRelease);
    // Stores the camera's ROI into the live geometry.
    void RefreshLiveRoiState();
    bool ReadCameraRoi(int* x, int* y, int* width, int* height) const;
    void WriteCameraRoi(int x, int y, int width, int height);
    // After the displayed size changed: areas, zoom, rulers, status pane, and with `calibrate` the live
    // calibration and scale bar.
    void AfterLiveGeometryChange(bool calibrate);
    // Whether a driver camera's option is to be set to `value`: it reads otherwise, or `force`.
    bool CameraOptionDiffers(uint32_t option, int value, bool force) const;
    // Areas, zoom, rulers and the ROI group's size text after the ROI changed (LiveRoi.cpp).
    void AfterLiveRoiChange();
    // The reticle and watermark commands of the live video (LiveOverlayCommands.cpp).
    void BindOverlayCommands();
    void OnReticleCommand(wxCommandEvent& event);
    void OnUpdateReticle(wxUpdateUIEvent& event);
    void OnVideoWatermark(wxCommandEvent& event);
    void OnUpdateVideoWatermark(wxUpdateUIEvent& event);
    void DrawReticle(wxDC& dc, int left, int top, int width, int height);
    // Where the zoomed live picture lies in the view's client area (empty without video).
    ViewRect LivePictureRect() const;
    // Tells the view where the live picture lies, for its calibration line.
    void UpdateLivePicture();
    // Grey calibration (command kCmdGreyCalibration) and its area over the video (LiveCalibrateGrey.cpp).
    void BindGreyCalibration();
    void OnGreyCalibration(wxCommandEvent& event);
    void OnUpdateGreyCalibration(wxUpdateUIEvent& event);
    // The picked focus zone's outline for three seconds, and the camera's focus state at the top right.
    void DrawFocusZone(wxDC& dc, int left, int top);
    void DrawFocusStatus(wxDC& dc);
    // The zone grid of the attached camera (network camera or engine device); false without one.
    bool FocusZoneGrid(int* columns, int* rows) const;
    // The automatic grid of the view's grid mode over the live picture.
    void DrawLiveGrid(wxDC& dc, int left, int top, int width, int height);
    // Message 1926: 1 hands the marker geometry, 2 the overlay texts to the engine; then a repaint.
    void OnOverlaySettingsChanged(int what);
    // Freeze of the live video (LiveFreezeCommand.cpp).
    void BindFreezeCommand();
    void OnFreeze(wxCommandEvent& event);
    void OnUpdateFreeze(wxUpdateUIEvent& event);
    // Watermark placing, the engine's device dialogs, the playback freeze button and the position
    // slider of a video file (LiveEngineCommands.cpp).
    void BindEngineCommands();
    void OnWatermarkPlace(wxCommandEvent& event);
    void OnUpdateWatermarkPlace(wxUpdateUIEvent& event);
    void OnDeviceDialog(wxCommandEvent& event);
    void OnUpdateDeviceDialog(wxUpdateUIEvent& event);
    void OnPlaybackSlider(wxScrollEvent& event);
    // The playback toolbar's slower, faster, normal speed and step buttons.
    void OnPlaybackSpeed(wxCommandEvent& event);
    void OnUpdatePlaybackSpeed(wxUpdateUIEvent& event);
    // The slider follows the file's playback position, unless the user drags it.
    void UpdatePlaybackPosition();
    // The main toolbar's freeze button shows whether the video runs or is frozen.
    void UpdateFreezeButton();
    // The ST4 guide test of a camera with a guide port (LiveSt4Command.cpp).
    void BindSt4Command();
    void OnSt4Test(wxCommandEvent& event);
    void OnUpdateSt4Test(wxUpdateUIEvent& event);
    void CloseSt4Dialog();

    const AppState& state_;
    LiveSourceDescriptor source_;
    FramehubHandle capture_ = nullptr;
    // Frames of the engine already handed to the trigger group.
    uint64_t triggerFramesSeen_ = 0;
    void* camera_ = nullptr;
    std::u16string deviceName_;
    bool created_ = false;
    std::unique_ptr<LiveCapture> liveCapture_;
    LiveAreas liveAreas_;
    int reticleKind_ = 0;
    int focusZone_ = -1;
    // The auto-focus zone grid of an engine device that has one (his from version 40).
    int engineZoneColumns_ = 0, engineZoneRows_ = 0;
    int engineHisVersion_ = 0;
    bool greyCalibration_ = false;
    // The displayed video size the grey-calibration area was laid out for.
    int greyLaidWidth_ = 0, greyLaidHeight_ = 0;
    // The area being dragged (-1 none), its handle and the last client point the drag followed.
    int dragArea_ = -1, dragHandle_ = -1;
    ViewPoint dragPoint_{};
    bool areaCursorShown_ = false;
    // The scale the rulers were last given for the live video.
    double rulerPixelsPerMetre_ = 0;
    std::chrono::steady_clock::time_point focusZoneTime_;
    std::chrono::steady_clock::time_point autoFocusRequestTime_;
    wxString focusStatusShown_;
    double reticleX_ = -1, reticleY_ = -1;
    CSt4Dlg* st4Dialog_ = nullptr;
    uint32_t countdownMode_ = 0, countdownTotal_ = 0, countdownFrames_ = 0;
    int64_t countdownStart_ = 0;
    wxTimer countdownTimer_;
    std::optional<ZoomRatio> liveZoomKept_;
    // The position slider of a video file: dragged by the user, and its last position (percent).
    bool sliderDragging_ = false;
    int sliderPosition_ = 0;
    wxTimer playbackTimer_;
    wxTimer temperatureTimer_;
    wxTimer keepAwakeTimer_;
    bool systemAwake_ = false, screenAwake_ = false;
};

// The result of an opening the user cancelled.
constexpr int32_t kLiveOpenCancelled = static_cast<int32_t>(0x80004004);

// The one live frame whose camera is open, or null.
CVideoFrame* ActiveVideoFrame();
// Called with a live frame just before it lets its capture go, so what hooks into its frames goes first. One
// listener per name; a later one of the same name replaces it.
void SetLiveCaptureClosing(const std::string& name, std::function<void(CVideoFrame&)> closing);
void SetActiveVideoFrame(CVideoFrame* frame);

// Lets the camera pane's ROI group reach the active live frame.
void ConnectRoiGroupToLiveFrames();
// Lets the camera pane show and hide the active live view's measuring areas (message 1152 through the
// main window).
void ConnectLiveAreaStateToLiveFrames(wxWindow& mainWindow);
// Lets a new exposure time of the camera pane restart the active live frame's countdown, and the trigger
// group reach the countdown, the trigger count status and the trigger sheet.
void ConnectCountdownToLiveFrames();
// The active live frame's video takes the interpolation method (-1..4) chosen in the preferences.
void SetVideoInterpolation(int method);
// The focus groups started an auto focus: the active live frame, if any, shows it (LiveFocusZone.cpp).
void NotifyAutoFocusStarted();
// Runs the trigger options sheet for the active live frame's driver camera; false without one.
bool ShowTriggerSheet();
// Status pane 173 on the status timer: the engine's frame rate and frame count, or during a software
// trigger burst its counted frames before them.
void UpdateLivePropertyStatus(FramehubHandle handle);

// How the engine's notices reach a window of the program: queued as frame messages.
void PostEngineMessage(void* window, uint32_t message, intptr_t wParam, intptr_t lParam);
