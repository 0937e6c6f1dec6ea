// CVideoFrame - opening, showing and closing the live source of a live child frame.
#include "app/live/VideoFrame.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>

#include "app/AppState.h"
#include "app/EngineCallbacks.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/images/BrowseCommand.h"
#include "app/live/LiveAreaDraw.h"
#include "app/live/LiveCameraCaps.h"
#include "app/live/LiveCapture.h"
#include "camera/CameraPane.h"
#include "camera/RoiGroup.h"
#include "camera/RunModeFlags.h"
#include "camera/engine/EngineFamily.h"
#include "camera/trigger/TriggerGroup.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "capture/LiveVideoGeometry.h"
#include "controls/WaitDialog.h"
#include "driver/include/zenvoycam.h"
#include "files/ImageDocument.h"
#include "imaging/analysis/HistogramPane.h"
#include "imaging/analysis/ProfileDlg.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/geometry/NewImageZoom.h"

namespace {

CVideoFrame* activeVideoFrame = nullptr;

// wParam of the engine's frame message.
constexpr intptr_t kFrameEventNewFrame = 1, kFrameEventMotion = 2;
constexpr int kVideoFrontQueueDefault = 2;
constexpr int kVideoBackQueueDefault = 2;
// A stream that answers at once opens without a wait dialog flashing up.
constexpr int kStreamWaitGraceMs = 300;
// His devices of one vendor id choose among stream formats.
constexpr const char16_t* kEngineCodecVendor = u"vid_c91f";

std::u16string VideoFileNamePart(const std::u16string& path) {
    const auto slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

CCameraPane* VideoCameraPane() {
    return g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
}

}  // namespace

namespace {

std::map<std::string, std::function<void(CVideoFrame&)>>& LiveCaptureClosing() {
    static std::map<std::string, std::function<void(CVideoFrame&)>> closing;
    return closing;
}

}  // namespace

void SetLiveCaptureClosing(const std::string& name, std::function<void(CVideoFrame&)> closing) {
    LiveCaptureClosing()[name] = std::move(closing);
}

CVideoFrame* ActiveVideoFrame() {
    return activeVideoFrame;
}

void SetActiveVideoFrame(CVideoFrame* frame) {
    activeVideoFrame = frame;
}

void PostEngineMessage(void* window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    PostFrameMessage(static_cast<wxWindow*>(window), static_cast<int>(message), wParam, lParam);
}

CVideoFrame::CVideoFrame(ViewKind kind, const AppState& state, int rulerThickness, int sliderHeight)
    : CScopeFrame(kind, rulerThickness, sliderHeight), state_(state) {
    TheLiveVideoGeometry().Reset();
    SetActiveVideoFrame(this);
}

CVideoFrame::~CVideoFrame() {
    created_ = false;
    playbackTimer_.Stop();
    temperatureTimer_.Stop();
    StopKeepAwake();
    liveCapture_.reset();
    if (VideoCameraPane()) VideoCameraPane()->SetRunMode(false, kRunFrameClosing);
    DetachCamera();
    ReleaseCapture();
    if (ActiveVideoFrame() == this) SetActiveVideoFrame(nullptr);
}

bool CVideoFrame::Create(wxMDIParentFrame* parent, const wxString& title) {
    if (!CScopeFrame::Create(parent, title)) return false;
    Bind(EVT_LIVE_RECORD, &CVideoFrame::OnLiveRecord, this);
    Bind(EVT_FRAME_MESSAGE, &CVideoFrame::OnOwnMessage, this);
    View()->Bind(EVT_FRAME_MESSAGE, &CVideoFrame::OnViewMessage, this);
    View()->Bind(wxEVT_PAINT, &CVideoFrame::OnViewPaint, this);
    View()->Bind(wxEVT_SIZE, &CVideoFrame::OnViewSize, this);
    BindOverlayCommands();
    BindFreezeCommand();
    BindEngineCommands();
    BindSt4Command();
    BindGreyCalibration();
    countdownTimer_.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { FormatExposureCountdown(); }, countdownTimer_.GetId());
    temperatureTimer_.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { UpdateTemperaturePane(); }, temperatureTimer_.GetId());
    keepAwakeTimer_.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { KeepAwakeTick(); }, keepAwakeTimer_.GetId());
    created_ = true;
    liveCapture_ = std::make_unique<LiveCapture>(*this, state_);
    SetTitle(wxString::FromUTF8(lingo_string_utf8("ids_video")));
    return true;
}

bool CVideoFrame::CanDragLiveOut(bool still) {
    if (!capture_ || wxIsBusy()) return false;
    return framehub_can_grab(capture_, still ? kFramehubRgb24 : framehub_get_capture(capture_));
}

bool CVideoFrame::TryBefore(wxEvent& event) {
    if (liveCapture_ && event.IsCommandEvent() && liveCapture_->ProcessEventLocally(event)) return true;
    return CScopeFrame::TryBefore(event);
}

void CVideoFrame::OnLiveRecord(LiveRecordEvent& event) {
    if (event.Message() != kMsgOpenDevice && event.Message() != kMsgOpenFileOrUrl &&
        event.Message() != kMsgOpenBroadcast) {
        event.Skip();
        return;
    }
    if (event.Message() == kMsgOpenDevice && capture_) {
        // A running or frozen engine refuses a device switch.
        const int engineState = framehub_get_state(capture_);
        if (engineState != 0 && engineState != 3) return;
        DetachCamera();
        ReleaseCapture();
    }
    source_ = event.Source();
    if (source_.name.empty()) source_.name = source_.id;
    PostFrameMessage(this, kMsgPerformOpening, 0, 0);
}

void CVideoFrame::OnOwnMessage(FrameMessageEvent& event) {
    switch (event.Message()) {
        case kMsgPerformOpening:
            PerformOpening();
            break;
        case kMsgVideoSize:
            InvalidateRulersAndView();
            break;
        case kMsgResolutionChanged:
            OnResolutionChanged(static_cast<uint32_t>(event.WParam()), event.LParam() != 0);
            break;
        case kMsgOverlaySettingsChanged:
            OnOverlaySettingsChanged(static_cast<int>(event.WParam()));
            break;
        case kMsgFlipChanged:
            // 0: the flip group read the camera again, nothing was mirrored.
            if (event.WParam() == 0) {
                SyncLiveAreasFromCamera();
                View()->Refresh(false);
            } else {
                OnFlipChanged((event.WParam() & 1) != 0);
            }
            break;
        case kMsgHardwareBinChanged:
            OnHardwareBinChanged(static_cast<int>(event.WParam()), static_cast<int>(event.LParam()));
            break;
        case kMsgMagnificationChanged:
            RefreshLiveCalibration();
            break;
        case kMsgInvalidateRulersAndView:
        case kMsgLengthUnitsChanged:
            // A new length unit gives the scale bar another length and text.
            UpdateScaleBar();
            event.Skip();
            break;
        default:
            event.Skip();
            break;
    }
}

void CVideoFrame::OnViewMessage(FrameMessageEvent& event) {
    switch (event.Message()) {
        case static_cast<int>(kMsgFrameEvent):
            // Motion data goes back to the engine, which keeps it; nothing else follows.
            if (event.WParam() == kFrameEventMotion) {
                framehub_moti_dx(capture_, event.WParam(), event.LParam());
                break;
            }
            if (event.WParam() == kFrameEventNewFrame) {
                View()->Refresh(false);
                RefreshThumbnailLiveCells();
                CountTriggerFrames();
                // A long exposure counts again from each new frame.
                OnCountdownFrame();
                // The profile of a line on the video follows each frame.
                if (View()->HasProfileObject()) ProfileDlgRefreshIfTracking(View());
            }
            break;
        case kMsgPerformOpening:
            View()->Refresh(false);
            break;
        case static_cast<int>(kMsgCameraEvent):
            OnCameraEvent(event.WParam(), event.LParam());
            break;
        case static_cast<int>(kMsgCameraParameter):
            // Event bits of the engine's own devices go to the groups that show the changed values.
            if (CCameraPane* pane = VideoCameraPane(); pane && capture_)
                pane->OnCameraEvent(static_cast<uint32_t>(event.WParam()));
            break;
        case kMsgVideoSize:
            ShowLiveZoom();
            View()->Refresh(false);
            break;
        default:
            event.Skip();
            break;
    }
}

// Frame events are coalesced, so the trigger group is told once per frame the engine received.
void CVideoFrame::CountTriggerFrames() {
    FramehubInfo info{};
    if (!framehub_info(capture_, &info)) return;
    const uint64_t seen = std::exchange(triggerFramesSeen_, info.framesReceived);
    CCameraPane* pane = VideoCameraPane();
    CCameraTriggerDlg* group = pane ? pane->TriggerGroup() : nullptr;
    int mode = 0, state = 0;
    if (!group || !framehub_get_trigger(capture_, &mode, &state) || mode == 0 || info.framesReceived < seen)
        return;
    for (uint64_t i = seen; i < info.framesReceived && group == pane->TriggerGroup(); ++i)
        group->OnTriggerFrame(true);
}

void CVideoFrame::PerformOpening() {
    FramehubSource source{source_.id.c_str(), source_.name.c_str(), source_.kind, source_.family,
                          reinterpret_cast<const void*>(source_.model)};
    capture_ = source_.kind == CameraVideoFile
                   ? framehub_file(this, View(), state_.general.videoInterp, source_.id.c_str())
                   : framehub_device(this, View(), state_.general.videoInterp, &source);
    if (capture_) {
        OnCameraOpened(true);
        // Each camera opens in video mode; developer mode opens a trigger camera in the mode it was left in.
        TriggerSession& trigger = AppTriggerSession();
        trigger.state = kTriggerIdle;
        trigger.mode = source_.kind == CameraDriver && source_.model && trigger.developerMode
                           ? StoredTriggerMode(View()->Document().Context().settings,
                                               reinterpret_cast<const ZenvoycamModelV2*>(source_.model)->flag)
                           : kTriggerVideo;
        const int32_t hr = StartSource(trigger.mode);
        if (hr < 0) {
            LiveSourceDescriptor report;
            report.name = deviceName_;
            report.kind = source_.kind;
            DetachCamera();
            ReleaseCapture();
            PostLiveRecord(GetMDIParent(), kMsgOpenFailed, std::move(report), hr);
        } else {
            camera_ = framehub_get_interface(capture_, nullptr);
            // The engine's demosaic callback, where the machine switch gave it one, follows this camera's
            // demosaic choice (the live view never draws through the graphics context).
            if (source_.kind == CameraDriver) FollowDemosaicCamera(static_cast<ICam*>(camera_));
            if (source_.kind == CameraDriver)
                OpenDriverCameraSettings(
                    static_cast<ICam*>(camera_), reinterpret_cast<const ZenvoycamModelV2*>(source_.model),
                    View()->Document().Context().settings, state_.astronomy(), TheLiveCameraCaps());
            uint32_t x = 0, y = 0, w = 0, h = 0;
            auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
            TheLiveVideoGeometry().roiAreaAvailable = camera && camera->get_Roi(&x, &y, &w, &h) >= 0;
            if (liveCapture_) liveCapture_->OnSourceOpened();
            // The astronomy window has no still views to follow: its histogram pane shows the camera
            // just opened (a driver camera's live histograms; any other source empties it).
            if (CHistogramPane* histogram = ApplicationHistogramPane(); histogram && state_.astronomy())
                histogram->AttachCamera(source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr,
                                        source_.kind);
            StartTemperatureReadout();
            StartKeepAwake();
        }
    }
    const EngineFamilyProbe probe = source_.kind == CameraEngine && capture_
                                        ? ProbeEngineFamily(capture_, source_.family)
                                        : EngineFamilyProbe{};
    const bool hisCodecs = source_.kind == CameraEngine && (probe.flags & kFamilyHis) &&
                           source_.id.find(kEngineCodecVendor) != std::u16string::npos;
    const uint32_t family =
        (source_.kind == CameraDriver && source_.model
             ? DriverCameraFamily(reinterpret_cast<const ZenvoycamModelV2*>(source_.model)->flag)
             : probe.flags) |
        (hisCodecs ? uint32_t{kFamilyHisCodecs} : 0);
    // Engine devices of the sam family, and his devices of a known version, take an ROI.
    if (source_.kind == CameraEngine && capture_)
        TheLiveVideoGeometry().roiAreaAvailable =
            (family & kFamilySam) || ((family & kFamilyHis) && probe.hisVersion > 0);
    // A his device's auto-focus zone grid, and the zone it focuses on now.
    engineZoneColumns_ = probe.zoneColumns;
    engineZoneRows_ = probe.zoneRows;
    engineHisVersion_ = probe.hisVersion;
    focusZone_ = probe.zoneIndex;
    if (CCameraPane* pane = VideoCameraPane())
        pane->SetCamera(capture_, source_.kind <= 2 ? camera_ : nullptr, source_.kind, family,
                        reinterpret_cast<const void*>(source_.model));
    if (capture_) ReadLiveGeometry();
    if (capture_) SyncLiveAreasFromCamera();
    PostFrameMessage(View(), kMsgPerformOpening, 0, 0);
    SendFrameMessage(GetMDIParent(), kMsgLiveStatusLayout, 2, 0);
    // The source pane names the device at once.
    if (capture_ && liveCapture_) liveCapture_->UpdateSourcePane();
}

int32_t CVideoFrame::StartSource(int mode) {
    if (source_.kind != CameraBroadcast && source_.kind != CameraUrl)
        return framehub_start(capture_, kVideoFrontQueueDefault, kVideoBackQueueDefault, mode);
    FramehubHandle handle = capture_;
    std::atomic<bool> done{false};
    int32_t hr = 0;
    std::thread worker([&] {
        hr = framehub_start(handle, kVideoFrontQueueDefault, kVideoBackQueueDefault, mode);
        done.store(true);
    });
    const bool finished = WaitWithCancel(
        this, GetTitle(), wxString::FromUTF8("Connecting to " + Utf16ToUtf8(source_.name) + "..."),
        [&done] { return done.load(); }, kStreamWaitGraceMs);
    // The reader's waits end as soon as they hear of the cancel.
    if (!finished) framehub_cancel_start(handle);
    worker.join();
    return finished ? hr : kLiveOpenCancelled;
}

void CVideoFrame::OnCameraOpened(bool opened) {
    if (opened) {
        deviceName_ = source_.kind == CameraVideoFile ? VideoFileNamePart(source_.name) : source_.name;
        if (created_) {
            const wxString title =
                wxString::Format("%s [%s]", wxString::FromUTF8(lingo_string_utf8("ids_video")),
                                 wxString::FromUTF8(Utf16ToUtf8(deviceName_)));
            SetTitle(title);
        }
        return;
    }
    if (created_) SetTitle(wxString::FromUTF8(lingo_string_utf8("ids_video")));
    deviceName_.clear();
    TheLiveVideoGeometry().Reset();
}

void CVideoFrame::OnResolutionChanged(uint32_t index, bool still) {
    if (capture_ && (source_.kind >= 1 && source_.kind <= 3)) {
        uint32_t current = 0;
        auto* camera = static_cast<ICam*>(camera_);
        const bool unchanged = !still && camera && camera->get_eSize(&current) >= 0 && current == index;
        if (!unchanged && framehub_put_esize(capture_, index, still ? 1 : 0) != 0 && !still) {
            LiveVideoGeometry& g = TheLiveVideoGeometry();
            const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
            int width = 0, height = 0;
            if (framehub_video_size(capture_, &width, &height)) {
                g.videoWidth = width;
                g.videoHeight = height;
            }
            RefreshLiveRoiState();
            // A zoom the user chose survives a resolution that keeps the size; a new size is fitted.
            if (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight) liveZoomKept_.reset();
            framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
            SyncLiveAreasFromCamera();
            PostFrameMessage(View(), kMsgVideoSize, 0, 0);
            if (CCameraPane* pane = VideoCameraPane()) pane->SetRunMode(false, kRunGeometryChanged);
        }
    }
    View()->SetFocus();
}

void CVideoFrame::ReadLiveGeometry() {
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    liveZoomKept_.reset();
    int width = 0, height = 0;
    if (framehub_video_size(capture_, &width, &height)) {
        g.videoWidth = width;
        g.videoHeight = height;
    }
    RefreshLiveRoiState();
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(source_.model);
    if (source_.kind == CameraDriver && model && model->res[0].width) {
        g.fullWidth = static_cast<int32_t>(model->res[0].width);
        g.fullHeight = static_cast<int32_t>(model->res[0].height);
    } else {
        g.fullWidth = g.videoWidth;
        g.fullHeight = g.videoHeight;
    }
    RefreshLiveCalibration();
    InvalidateRulersAndView();
    PostFrameMessage(View(), kMsgVideoSize, 0, 0);
    framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
}

void CVideoFrame::DetachCamera() {
    // The histogram pane lets go of the camera while it is still open: its callback goes with it.
    if (CHistogramPane* histogram = ApplicationHistogramPane();
        histogram && camera_ && histogram->camera() == camera_)
        histogram->AttachCamera(nullptr, CHistogramPane::kCameraNone);
    if (camera_ && source_.kind == CameraDriver) FollowDemosaicCamera(nullptr);
    camera_ = nullptr;
    if (CCameraPane* pane = VideoCameraPane()) pane->SetCamera(nullptr, nullptr, 0, 0, nullptr);
}

void CVideoFrame::ReleaseCapture() {
    CloseSt4Dialog();
    StartExposureCountdown(0, 0);
    if (!capture_) return;
    if (liveCapture_) {
        if (liveCapture_->TimeLapseRunning()) liveCapture_->ToggleTimeLapse();
        liveCapture_->OnSourceClosing();
    }
    for (const auto& [name, closing] : LiveCaptureClosing())
        if (closing) closing(*this);
    // Joins the engine thread before anything of the view goes away.
    framehub_free(capture_);
    capture_ = nullptr;
    UpdateLivePicture();
    OnCameraOpened(false);
}

void CVideoFrame::OnViewSize(wxSizeEvent& event) {
    event.Skip();
    if (capture_) ShowLiveZoom();
}

void CVideoFrame::OnViewPaint(wxPaintEvent&) {
    wxPaintDC dc(View());
    const wxSize client = View()->GetClientSize();
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const ViewRect picture = LivePictureRect();
    const int x = picture.left, y = picture.top, w = picture.Width(), h = picture.Height();
    UpdateLivePicture();
    const bool drawn = w > 0 && h > 0 && framehub_draw_gdi(capture_, dc, x, y, w, h);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetViewBackgroundColor()));
    if (!drawn) {
        dc.DrawRectangle(0, 0, client.x, client.y);
        return;
    }
    dc.DrawRectangle(0, 0, client.x, y);
    dc.DrawRectangle(0, y + h, client.x, client.y - y - h);
    dc.DrawRectangle(0, y, x, h);
    dc.DrawRectangle(x + w, y, client.x - x - w, h);
    DrawLiveGrid(dc, x, y, w, h);
    UpdateLiveAreasShown();
    DrawLiveAreasGdi(dc, liveAreas_, g, x, y, !LiveMonochromeModel(),
                     liveAreas_.shown[kAreaFocus] ? FormatFocusAreaCaption() : wxString());
    DrawGreyCalibrationArea(dc, x, y);
    View()->DrawCalibrationGdi(dc);
    View()->DrawManualMarksGdi(dc);
    DrawReticle(dc, x, y, w, h);
    DrawFocusZone(dc, x, y);
    DrawFocusStatus(dc);
    View()->DrawLiveLayersGdi(dc);
    View()->DrawSelectionGdi(dc);
    View()->DrawPixelReadoutGdi(dc);
}

ViewRect CVideoFrame::LivePictureRect() const {
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int w = capture_ ? GetZoomedVideoWidth(g) : 0;
    const int h = capture_ ? GetZoomedVideoHeight(g) : 0;
    // Centred when smaller than the view, else placed by the scroll position.
    const wxPoint origin = capture_ ? LiveVideoOrigin() : wxPoint(0, 0);
    return {origin.x, origin.y, origin.x + w, origin.y + h};
}

void CVideoFrame::SyncLiveAreasFromCamera() {
    if (source_.kind == CameraEngine) SyncEngineLiveAreas();
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    if (!camera) return;
    const bool colour = !LiveMonochromeModel();
    SyncDriverLiveAreas(camera, colour, SupportsFocusArea(), TheLiveVideoGeometry(), LiveAreasTransform(),
                        liveAreas_);
    // The ROI group shows its selection.
    liveAreas_.shown[kAreaRoiSelection] = TheLiveVideoGeometry().roiAreaAvailable;
    CCameraPane* pane = VideoCameraPane();
    if (pane && pane->RoiGroup() && TheLiveVideoGeometry().roiAreaAvailable)
        pane->RoiGroup()->ShowSelectionSize();
}

bool CVideoFrame::CanGrabLivePicture() const {
    return capture_ && framehub_can_grab(capture_, 0);
}

DibBuffer CVideoFrame::GrabLivePicture() {
    return liveCapture_ ? liveCapture_->GrabFrame(false, 0, nullptr, false) : nullptr;
}
