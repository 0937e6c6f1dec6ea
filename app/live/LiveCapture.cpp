// LiveCapture - Capture Image, Save As and Quick Save of the live frame, and video recording.
#include "app/live/LiveCapture.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/pen.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/chrome/ToolbarControls.h"
#include "app/images/ImageFrames.h"
#include "app/live/CaptureFolders.h"
#include "app/live/LiveGrid.h"
#include "app/live/RecordWizard.h"
#include "app/live/TimeLapseWizard.h"
#include "app/live/VideoFrame.h"
#include "app/prefs/NamingFolderChecks.h"
#include "camera/CameraPane.h"
#include "camera/RoiPresets.h"
#include "camera/RunModeFlags.h"
#include "camera/trigger/TriggerGroup.h"
#include "capture/AviCaptureQueue.h"
#include "capture/CameraKind.h"
#include "capture/CaptureMetadataFill.h"
#include "capture/CaptureSubfolder.h"
#include "capture/CaptureWorkers.h"
#include "capture/FrameCallbackLatch.h"
#include "capture/LiveGrab.h"
#include "capture/LiveVideoGeometry.h"
#include "capture/RecordNaming.h"
#include "capture/SerRecordSink.h"
#include "commands/CommandNames.h"
#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "files/ImageDocument.h"
#include "files/ImageFileInfo.h"
#include "files/ImageSaver.h"
#include "files/MetadataList.h"
#include "files/PackedDib.h"
#include "files/QuickSaveRename.h"
#include "files/QuickSaveRenameDlg.h"
#include "files/SettingsStore.h"
#include "files/fits/FitsSave.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "platform/framehub/FramehubAvi.h"
#include "platform/framehub/FramehubBroadcast.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/MarkerPixels.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/orielnam/OrielnamParams.h"
#include "platform/picfile/PicFileRecord.h"
#include "view/CommandIds.h"
#include "view/ExportOptionsDlg.h"
#include "view/LayerSetStore.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"
#include "view/ViewEnvironment.h"
#include "view/dib/ExportRender.h"
#include "view/geometry/GridGeometry.h"

namespace {

constexpr int kLiveSaveAs = WxCommandId(kCmdSaveAs);
// A network camera's stills: 24-bit pixels, mirrored by the engine's flip modes.
constexpr int kNetStillBits = 24;
constexpr int kNetStillBytesPerPixel = 3;
constexpr int kFlipLeftRight = 1, kFlipTopBottom = 2;
constexpr int kLiveSave = WxCommandId(kCmdSave);

std::string LiveText(const char* key) {
    return lingo_string_utf8(key);
}

// Brings a child window back to the front once the parent has had its idle time: the toolkit brings a
// newly inserted child to the front only then.
class CaptureReactivation {
  public:
    // The object owns itself: it is created here and deleted in OnIdle, so the caller keeps
    // nothing. It acts once, at the parent's next idle event.
    static void Arm(wxMDIParentFrame* parent, wxMDIChildFrame* window) {
        auto* self = new CaptureReactivation(parent, window);
        parent->Bind(wxEVT_IDLE, &CaptureReactivation::OnIdle, self);
    }

  private:
    CaptureReactivation(wxMDIParentFrame* parent, wxMDIChildFrame* window)
        : parent_(parent), window_(window) {}

    void OnIdle(wxIdleEvent& event) {
        // The event is passed on so that the parent's other idle handling still takes place.
        event.Skip();
        // Unbinding has to come before the delete, or the next idle event would call a freed
        // object.
        parent_->Unbind(wxEVT_IDLE, &CaptureReactivation::OnIdle, this);
        if (window_) ActivateChildFrame(window_);
        delete this;
    }

    wxMDIParentFrame* parent_;
    // The weak reference turns null when the window is closed before the idle event comes, and
    // OnIdle then brings nothing to the front.
    wxWeakRef<wxMDIChildFrame> window_;
};

// The live frame of `handle` in the capture format, cut to `selection` when one is given; the
// resolution is stored as `dpi`. Null when there is no frame of the live size. Any thread.
DibBuffer GrabLiveDib(FramehubHandle handle, int format, bool still, const LiveRect* selection, int dpi,
                      FramehubGrabInfo* info, const std::function<void(uint8_t*)>& overlay = {},
                      const std::optional<LiveIntRect>& stillPreset = std::nullopt) {
    int width = 0, height = 0;
    if (!handle || !framehub_video_size(handle, &width, &height) || width <= 0 || height <= 0) return nullptr;
    // This rectangle is in video pixels; for a still it is rescaled below before it is applied to
    // the picture.
    LiveIntRect rect = LiveGrabRectangle(width, height, format, selection != nullptr, selection);
    if (still) {
        // The selection is drawn on the video: it is scaled to the still's size.
        int stillWidth = 0, stillHeight = 0;
        if (!framehub_still_size(handle, &stillWidth, &stillHeight) || stillWidth <= 0 || stillHeight <= 0)
            return nullptr;
        // With a video 1000 wide and a still 3000 wide, a left edge at 100 moves to 300. The
        // product is formed in 64 bits, since an edge of 50000 times a width of 50000 would not
        // fit an int.
        rect = {int(int64_t(rect.left) * stillWidth / width), int(int64_t(rect.top) * stillHeight / height),
                int(int64_t(rect.right) * stillWidth / width),
                int(int64_t(rect.bottom) * stillHeight / height)};
        // From here on width and height are the still's, so the preset, the buffer size, the
        // margins and the full-frame test all work in still pixels.
        width = stillWidth;
        height = stillHeight;
        if (stillPreset) rect = IntersectStillRoiPreset(rect, *stillPreset, width, height);
    }
    // A selection and a preset that do not meet leave no pixels; that ends as null rather than as
    // a picture of size 0.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return nullptr;
    // The buffer is sized for the whole frame even when only a part is wanted, because the overlay
    // is drawn on the whole frame and the cut comes last. It starts zeroed, so pixels that the
    // grab leaves alone read as 0.
    const size_t size = framehub_grab_size(width, height, format);
    DibBuffer full(static_cast<uint8_t*>(std::calloc(1, size)));
    if (!full) return nullptr;
    // The last four arguments are margins, not edges: with a width of 1000, a right edge at 900 is
    // passed as 100.
    if (framehub_grab(handle, full.get(), size, width, height, info, format, still ? 1 : 0, rect.left,
                      rect.top, width - rect.right, height - rect.bottom) < 0)
        return nullptr;
    DibHeader(full.get())->biXPelsPerMeter = dpi;
    DibHeader(full.get())->biYPelsPerMeter = dpi;
    // Drawn on the whole frame, so that a cut keeps what lies inside it.
    if (overlay) overlay(full.get());
    // An uncut frame is handed over as it is; only a real cut makes a second picture.
    if (rect.left == 0 && rect.top == 0 && rect.right == width && rect.bottom == height) return full;
    return CropGrabbedDib(full.get(), rect);
}

// The first active ROI preset of a driver camera's still resolution, when that differs from its preview
// resolution.
std::optional<LiveIntRect> ActiveStillRoiPreset(ICam* camera, const SettingsStore& settings) {
    void* out = nullptr;
    if (!camera || camera->QueryInterface(ZenvoycamIid::StillImage, &out) < 0 || !out) return std::nullopt;
    auto* still = static_cast<IStillImage*>(out);
    uint32_t stillIndex = 0, previewIndex = 0;
    RoiPresetScope scope;
    // The chain stops at the first call that fails and fills `scope` on the way:
    // CurrentRoiPresetScope describes the preview, then get_StillResolution puts the still's width
    // and height in its place.
    const bool differs = still->get_eStillSize(&stillIndex) >= 0 && camera->get_eSize(&previewIndex) >= 0 &&
                         stillIndex != previewIndex && CurrentRoiPresetScope(camera, &scope) &&
                         still->get_StillResolution(stillIndex, &scope.width, &scope.height) >= 0;
    // QueryInterface handed out a counted reference, which is given back here before the function
    // can leave with either result.
    still->Release();
    if (!differs) return std::nullopt;
    // The presets are looked up under the still's resolution index; without this line the
    // preview's presets would be read.
    scope.resolution = stillIndex;
    // If several presets are marked, the first one in the list wins.
    for (const RoiPreset& p : ReadRoiPresets(settings, scope))
        if (p.def) return LiveIntRect{p.left, p.top, p.right, p.bottom};
    return std::nullopt;
}

// The network library's still callback: the still is copied and handed to the active live frame on the
// user-interface thread.
void OnNetworkStillCallback(const void* data, int32_t length, const void* header, int32_t type) {
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !data || !header || length <= 0) return;
    // Both buffers are copied before the callback returns, because the handler runs later on
    // another thread. The header is read as 40 bytes, the size of a BITMAPINFOHEADER, so the
    // pointer must cover that many.
    std::vector<uint8_t> head(static_cast<const uint8_t*>(header), static_cast<const uint8_t*>(header) + 40);
    std::vector<uint8_t> pixels(static_cast<const uint8_t*>(data),
                                static_cast<const uint8_t*>(data) + length);
    app->CallAfter([head = std::move(head), pixels = std::move(pixels), type] {
        // The live frame is looked up when the still is delivered, not when it was asked for. If
        // none is open by then, the still is dropped.
        if (CVideoFrame* live = ActiveVideoFrame(); live && live->Capture())
            live->Capture()->OnNetworkStillArrived(head, pixels, int(type));
    });
}

// What the network camera leaves to the program for its stills: the library's dark-field correction,
// then the engine's grey (parameter 128), negative (131), left-right (130) and top-bottom (129) flips.
void ApplyNetStillTone(void* camera, DibBuffer& dib) {
    // A missing camera, a missing library function or a failed query all read as switched off.
    auto on = [camera](uint32_t para) {
        int32_t value = 0;
        return camera && g_orielnam.get_Para && g_orielnam.get_Para(camera, para, &value) >= 0 && value != 0;
    };
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    // The steps below count three bytes to a pixel, so a picture of another depth is left
    // untouched.
    if (h.biBitCount != kNetStillBits) return;
    uint8_t* pixels = dib.get() + DibPixelOffset(h);
    const int width = h.biWidth, height = int(DibHeight(h));
    // The dark-field correction works pixel by pixel in the sensor's layout, so it has to run
    // before the flips move the pixels to other places.
    if (camera && g_orielnam.Dfc) g_orielnam.Dfc(camera, pixels, width, height);
    if (on(kNetParaGrey)) marker_grey(pixels, width, height, kNetStillBytesPerPixel);
    if (on(kNetParaNegative)) marker_negative(pixels, width, height, kNetStillBytesPerPixel);
    if (on(kNetParaFlipLeftRight)) marker_flip(pixels, width, height, kNetStillBytesPerPixel, kFlipLeftRight);
    if (on(kNetParaFlipTopBottom)) marker_flip(pixels, width, height, kNetStillBytesPerPixel, kFlipTopBottom);
}

void FillGrabMetadata(const CaptureMetadataSource& source, const FramehubGrabInfo& info, bool still,
                      CaptureMetadata* metadata) {
    *metadata = CaptureMetadata{};
    // Sequence number and time stamp come from the grab itself, the remaining values from
    // `source`; the flag tells FillCaptureMetadata that both are set.
    CaptureFrameInfo frameInfo;
    frameInfo.flags = CaptureFrameInfo::kTimeAndSequence;
    frameInfo.sequence = info.sequence;
    frameInfo.timestamp = info.timestamp;
    FillCaptureMetadata(ProgramMetadataList().Snapshot(), source, metadata, &frameInfo, still);
}

}  // namespace

// One queue serves the whole program and is created at its first use. The closing callback does no
// work itself: it posts to the user-interface thread, where the result goes to whichever live
// frame is active then.
AviCaptureQueue& ProgramAviQueue() {
    static AviCaptureQueue queue(nullptr, [](bool ok) {
        wxAppConsole* app = wxAppConsole::GetInstance();
        if (!app) return;
        app->CallAfter([ok] {
            if (CVideoFrame* live = ActiveVideoFrame(); live && live->Capture())
                live->Capture()->OnAviClosed(ok);
        });
    });
    return queue;
}

// One set of workers for the whole program, created at first use. A failed save is reported
// through the event loop, since a message box belongs on the user-interface thread; the path is
// captured by value because the job may be gone by then.
CaptureWorkers& ProgramCaptureWorkers() {
    static CaptureWorkers workers([] {
        CaptureWorkerHooks hooks;
        hooks.saveFailed = [](const std::string& path) {
            wxAppConsole* app = wxAppConsole::GetInstance();
            if (!app) return;
            app->CallAfter([path] {
                // snprintf cuts the text at 1023 characters, so a very long path shortens the
                // message instead of overrunning the buffer.
                char text[1024];
                std::snprintf(text, sizeof text, LiveText("ids_savefilefail2").c_str(), path.c_str());
                wxMessageBox(wxString::FromUTF8(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                             wxOK | wxICON_WARNING, g_mainFrame);
            });
        };
        return hooks;
    }());
    return workers;
}

// A running time-lapse is asked about first, and queued saves or AVI frames only when no series
// runs. With neither there is no question and the answer is true; otherwise only Yes lets the
// program close.
bool ConfirmCaptureExit(wxWindow* parent) {
    const char* key = nullptr;
    if (CVideoFrame* live = ActiveVideoFrame();
        live && live->Capture() && live->Capture()->TimeLapseRunning())
        key = "ids_exacp";
    else if (ProgramCaptureWorkers().Queued() > 0 || ProgramAviQueue().Queued() > 0)
        key = "ids_exdeq";
    if (!key) return true;
    return wxMessageBox(wxString::FromUTF8(LiveText(key)),
                        wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxYES_NO | wxICON_QUESTION,
                        parent) == wxYES;
}

LiveCapture::LiveCapture(CVideoFrame& frame, const AppState& state)
    : frame_(frame),
      state_(state),
      statusTimer_(this, kStatusTimer),
      timeLapseTimer_(this, kTimeLapseTimer),
      batchTimer_(this, kBatchTimer),
      noticeTimer_(this, kNoticeTimer) {
    // Gives the engine the factory for its SER files; it is set before a recording can be started
    // from this object.
    framehub_put_ser_writer(&MakeSerRecordSink);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { AutoCaptureTick(); }, kTimeLapseTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { NextBatchRecording(); }, kBatchTimer);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            // The notice is shown for one timer period: stopping the timer makes this a single
            // shot, and with the texts cleared the status pane goes back to its normal contents.
            noticeTimer_.Stop();
            noticeText_.clear();
            noticePath_.clear();
            noticeFolder_.clear();
            UpdateSourcePane();
        },
        kNoticeTimer);
    // Crop on live video captures: the capture keeps what the selection drawn on the video holds.
    for (int id : {kCmdCaptureImage, kCmdCrop, kCmdStartStopRecord, kLiveSaveAs, kLiveSave, kCmdQuickSave,
                   kCmdTimeLapse, kCmdBatchRecord, kCmdStartStopBroadcast}) {
        Bind(wxEVT_MENU, &LiveCapture::OnCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &LiveCapture::OnUpdate, this, id);
    }
    Bind(wxEVT_TIMER, &LiveCapture::OnStatusTimer, this, kStatusTimer);
    frame_.View()->Bind(EVT_FRAME_MESSAGE, &LiveCapture::OnViewMessage, this);
    // The 1234 ms tick also republishes the settings for triggered saves, so a changed setting
    // reaches the engine's thread within about a second and a quarter.
    statusTimer_.Start(1234);
    OnSourceOpened();
}

LiveCapture::~LiveCapture() {
    // A running AVI time-lapse gets its file finished behind the frames already queued.
    if (timeLapse_ && job_.avi) ProgramAviQueue().EnqueueAviFrame(nullptr);
    // The series is stopped and its callbacks are drained first, then the frame callback is taken
    // away. Both the callback and the record wizard hold this object's bare address, so they must
    // be gone before its members are.
    StopTimeLapse();
    OnSourceClosing();
    statusTimer_.Stop();
    noticeTimer_.Stop();
    frame_.View()->Unbind(EVT_FRAME_MESSAGE, &LiveCapture::OnViewMessage, this);
}

void LiveCapture::OnSourceOpened() {
    FramehubHandle handle = frame_.CaptureHandle();
    // Opening the same handle again does nothing, so callers such as ToggleTimeLapse can use this
    // just to make sure that the callback is in place.
    if (handle == callbackHandle_) return;
    OnSourceClosing();
    if (!handle) return;
    // The settings are published before the callback is installed, so that the first frame to
    // arrive already finds a complete snapshot.
    PublishTriggerSave();
    OfferRecordWizard(handle);
    // Set before the callback is registered, because OnEngineFrame hands this member to
    // SaveTriggeredFrame and a frame may come at once.
    callbackHandle_ = handle;
    framehub_put_frame_callback(handle, &LiveCapture::OnEngineFrame, this);
}

void LiveCapture::OnSourceClosing() {
    // Removing the callback waits for a call in progress.
    if (callbackHandle_) {
        framehub_put_frame_callback(callbackHandle_, nullptr, nullptr);
        // The wizard function captures this object, so it is withdrawn together with the frame
        // callback.
        framehub_put_record_wizard(callbackHandle_, nullptr);
    }
    callbackHandle_ = nullptr;
}

// Gathers by value what an automatic save needs. QueueAutoSave can then run on the engine's thread
// without touching the view, the document or the settings.
LiveCapture::AutoSaveSetup LiveCapture::CurrentAutoSaveSetup(const NamingSettings& naming) const {
    const FileContext& ctx = frame_.View()->Document().Context();
    const SettingsStore& settings = ctx.settings;
    AutoSaveSetup setup;
    setup.dpi = settings.GetInt("Settings", "CaptureDPI", 0);
    setup.source = LiveMetadataSource();
    setup.naming = naming;
    setup.naming.rawExt = settings.GetString("titleext", "raw", "dng");
    setup.astronomy = ctx.astronomy;
    setup.fitsStretch = settings.GetInt("Settings", "FitsStretch", 1) != 0;
    setup.timestampFile = settings.GetInt("Timestamp", "Txt", 0) != 0;
    setup.timestampEnabled = ctx.timestampEnabled;
    // Microscope images carry the live calibration as a layer set without objects.
    const double calibration = TheLiveVideoGeometry().pixelsPerMetre;
    if (!state_.astronomy()) {
        // Without a usable calibration the blob is empty and setup.calibration keeps its initial
        // value; QueueAutoSave attaches layers only when the calibration is above 0.
        std::vector<uint8_t> blob = CalibrationOnlyBlob(calibration);
        if (!blob.empty()) {
            setup.calibration = calibration;
            setup.layers = std::move(blob);
        }
    }
    return setup;
}

// Copies the settings for triggered frames into trigger_, which the engine's thread reads under
// tickLock_. It runs on the user-interface thread, when a source opens and at each status tick.
void LiveCapture::PublishTriggerSave() {
    const FileContext& ctx = frame_.View()->Document().Context();
    const SettingsStore& settings = ctx.settings;
    TriggerSaveSnapshot snapshot;
    snapshot.driverCamera = frame_.Source().kind == CameraDriver;
    int target = std::clamp(settings.GetInt("Auto", "seqmode", 0), 0, 2);
    // Target 1 counts only while TriggerSeqNew is set and otherwise falls back to 0. Of the three
    // targets, 2 alone sends the frames to disk.
    if (target == 1 && settings.GetInt("Settings", "TriggerSeqNew", 0) == 0) target = 0;
    snapshot.toDisk = target == 2;
    snapshot.mix = AppTriggerSession().mix;
    // The selection is copied along, so a triggered frame is cut to what was selected at the last
    // publishing, not at the moment of the trigger.
    if (frame_.View()->HasImageSelection()) {
        const auto& s = frame_.View()->ImageSelection();
        snapshot.crop = true;
        snapshot.selection = {s.left, s.top, s.right, s.bottom};
    }
    snapshot.counterEnabled = settings.GetInt("Sequence", "SeqEnable", 0) != 0;
    // Triggered frames go into the automatic-capture folder of the mode.
    NamingSettings naming = QuickSaveNaming(ctx);
    if (state_.astronomy()) {
        std::string folder = settings.GetString("Autoastro", "Path", "");
        // An astronomy path that was never set falls back to the quick-save folder.
        if (folder.empty()) folder = QuickSaveFolder(settings);
        naming.folder =
            AppendAstronomySubfolder(folder, std::clamp(settings.GetInt("Autoastro", "Subdir", 6), 0, 7),
                                     state_.target, CaptureLocalDate());
    } else {
        naming.folder = NamingSectionFolder(settings, "Auto");
        naming.dateSubfolder = std::clamp(settings.GetInt("Auto", "Subdir", 0), 0, 2);
    }
    snapshot.save = CurrentAutoSaveSetup(naming);
    const uint32_t start = uint32_t(std::max(0, settings.GetInt("Sequence", "SeqStart", 1)));
    // Taken only now: the snapshot was built outside the lock, so the engine's thread waits just
    // for the exchange.
    std::lock_guard lock(tickLock_);
    // A new start value begins the numbering again.
    if (!trigger_.counterEnabled && snapshot.counterEnabled) seqCounter_ = 0;
    // The exchange has to follow the test above, which compares with the snapshot still in force.
    // The counter goes back to 0 when the numbering changes from off to on, so republishing an
    // unchanged setting leaves a running number alone.
    trigger_ = std::move(snapshot);
    seqStart_ = start;
}

// Turns one grabbed frame into a save job and hands it to the workers. It reads nothing but its
// arguments, which is why both the timer and the engine's thread may call it.
void LiveCapture::QueueAutoSave(const AutoSaveSetup& setup, DibBuffer dib, const FramehubGrabInfo& info,
                                int format, uint32_t counter) {
    CaptureJob job;
    job.format = format;
    job.dib = std::move(dib);
    FillGrabMetadata(setup.source, info, false, &job.metadata);
    CaptureNameRequest request;
    request.locked = true;
    request.useRawExt = format == kFramehubRaw;
    request.deep = format == kFramehubRgb48;
    request.counter = counter;
    // The size of the layers goes into the naming request, because MakeCaptureFilePath also fills
    // the job's save information.
    request.layerSize = uint32_t(setup.layers.size());
    job.path = MakeCaptureFilePath(setup.naming, request, &job.saveInfo);
    if (setup.calibration > 0) {
        job.saveInfo.SetResolution(setup.calibration);
        job.layers = setup.layers;
    }
    job.astronomy = setup.astronomy;
    job.fitsStretch = setup.fitsStretch;
    job.timestampFile = setup.timestampFile;
    // With time stamps disabled the field is set back to 0, after the naming step has had its turn
    // at the save information.
    if (!setup.timestampEnabled) job.saveInfo.Set<uint64_t>(picrec::kFrameTimeStamp, 0);
    // An empty path means that no file name could be made, and the job is dropped without being
    // queued.
    if (!job.path.empty()) ProgramCaptureWorkers().QueueCaptureForSaving(std::move(job));
}

// True means that the frame was taken as a triggered one, and OnEngineFrame then does not offer it
// to the time-lapse. That holds too when memory is short or the grab fails: the frame is lost but
// does not slip into the series.
bool LiveCapture::SaveTriggeredFrame(FramehubHandle handle) {
    int mode = 0, state = 0;
    if (!framehub_get_trigger(handle, &mode, &state)) return false;
    // A software trigger cycle of its own frames (a trigger recording's frames go into its video), or
    // an external trigger while no software cycle runs.
    const bool cycle = state == kTriggerOne || state == kTriggerLooping || state == kTriggerBurst;
    // Held through the grab and the queueing, so that PublishTriggerSave cannot exchange the
    // selection or the folder in the middle of a frame.
    std::lock_guard lock(tickLock_);
    // During a software cycle a frame counts when the mode is software or `mix` is on; an external
    // trigger counts only while the state is idle. A software mode in the idle state is therefore
    // ordinary video.
    const bool triggered = (cycle && (mode == kTriggerSoftware || trigger_.mix)) ||
                           (state == kTriggerIdle && mode == kTriggerExternal);
    if (!trigger_.driverCamera || !triggered) return false;
    const int format = framehub_get_capture(handle);
    // Frames not meant for the disk are left to others, except RAW ones, which are saved here
    // whatever the target.
    if (!trigger_.toDisk && format != kFramehubRaw) return false;
    if (!ProgramCaptureWorkers().HasMemoryForCapture()) return true;
    FramehubGrabInfo info{};
    DibBuffer dib = GrabLiveDib(handle, format, false, trigger_.crop ? &trigger_.selection : nullptr,
                                trigger_.save.dpi, &info);
    if (!dib) return true;
    // With a start value of 5 the files are numbered 5, 6, 7. The counter moves only after a
    // successful grab, so a lost frame leaves no gap; 0 is passed when numbering is off.
    const uint32_t counter = trigger_.counterEnabled ? seqStart_ + seqCounter_++ : 0;
    QueueAutoSave(trigger_.save, std::move(dib), info, format, counter);
    return true;
}

// The common grab on the user-interface thread for captures and saves. It adds the selection, the
// stored dpi and the still preset to GrabLiveDib, and fills the metadata only when a picture came
// back.
DibBuffer LiveCapture::GrabFrame(bool still, int format, CaptureMetadata* metadata, bool crop,
                                 const std::function<void(uint8_t*)>& overlay) {
    LiveRect selection{};
    const LiveRect* chosen = nullptr;
    // Without `crop` a selection is ignored, so Quick Save and Save As keep the whole frame while
    // Capture Image cuts it.
    if (crop && frame_.View()->HasImageSelection()) {
        const auto& s = frame_.View()->ImageSelection();
        selection = {s.left, s.top, s.right, s.bottom};
        chosen = &selection;
    }
    const SettingsStore& settings = frame_.View()->Document().Context().settings;
    const int dpi = settings.GetInt("Settings", "CaptureDPI", 0);
    std::optional<LiveIntRect> preset;
    // The still preset applies only to processed stills of a driver camera; a RAW frame keeps its
    // full area.
    if (still && format != kFramehubRaw && frame_.Source().kind == CameraDriver)
        preset = ActiveStillRoiPreset(static_cast<ICam*>(frame_.Camera()), settings);
    FramehubGrabInfo info{};
    DibBuffer dib = GrabLiveDib(frame_.CaptureHandle(), format, still, chosen, dpi, &info, overlay, preset);
    if (dib && metadata) FillGrabMetadata(LiveMetadataSource(), info, still, metadata);
    return dib;
}

// Describes the current camera for the metadata. Fields of other camera kinds stay at their
// defaults, so a reader must expect a null camera or empty network texts.
CaptureMetadataSource LiveCapture::LiveMetadataSource() const {
    CaptureMetadataSource source;
    source.astronomy = state_.astronomy();
    source.kind = frame_.Source().kind;
    source.camera = source.kind == CameraDriver ? static_cast<ICam*>(frame_.Camera()) : nullptr;
    source.model = reinterpret_cast<const ZenvoycamModelV2*>(frame_.Source().model);
    source.digitalBin = TheLiveVideoGeometry().digitalBin;
    source.displayName = Utf16ToUtf8(frame_.DeviceName());
    // The target chosen on the astronomy toolbar names the observed object.
    if (source.astronomy) source.currentTarget = state_.target;
    // The frame type chosen on the astronomy toolbar goes into the picture's header.
    if (source.astronomy && g_mainFrame && g_mainFrame->GetToolBar() &&
        g_mainFrame->toolbarControls().ImageTypeCombo())
        source.imageType = g_mainFrame->toolbarControls().ImageTypeText();
    if (source.kind == CameraNetwork && g_mainFrame && g_mainFrame->cameraPane()) {
        // The device record holds the model text at byte 192 and the serial text at byte 64.
        const NetCameraInfo& net = g_mainFrame->cameraPane()->State().netInfo;
        auto text = [&net](size_t offset) {
            const auto* bytes = reinterpret_cast<const char*>(net.head) + offset;
            // strnlen stops at 64 bytes, so a text that fills its field without a closing zero
            // does not run on into the next one.
            return std::string(bytes, strnlen(bytes, 64));
        };
        source.netModel = text(192);
        source.netSerial = text(64);
        void* camera = frame_.Camera();
        // The lambda holds the camera's bare pointer rather than this object, so it can be called
        // away from the user-interface thread, but only while that camera is open.
        source.netPara = [camera](uint32_t para, int32_t* value) {
            return camera && g_orielnam.get_Para && g_orielnam.get_Para(camera, para, value) >= 0;
        };
    }
    return source;
}

bool LiveCapture::CanGrab() const {
    // A pending still blocks further grabs until EndStillRequest; its frame is still to be fetched
    // from the engine or the library.
    if (stillPending_) return false;
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle) return false;
    // A still cannot be taken while the video goes into a file or a series.
    if ((timeLapse_ || batch_ || framehub_frecording(handle) || framehub_fbroadcasting(handle)) &&
        NeedsStillCapture())
        return false;
    // Asks the engine with format 0, whichever format is set for capturing.
    return framehub_can_grab(handle, 0);
}

// True for an open network camera whose device record carries flag 0x8. Such stills come from the
// camera's library through a callback, not from the engine.
bool LiveCapture::NetworkStills() const {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    return frame_.Source().kind == CameraNetwork && frame_.Camera() && pane &&
           (pane->State().netInfo.flags & 0x8) != 0;
}

void LiveCapture::OnNetworkStillArrived(const std::vector<uint8_t>& header, const std::vector<uint8_t>& data,
                                        int type) {
    // An answer that nobody waits for any more, such as one arriving after the request was ended,
    // is ignored.
    if (!stillPending_) return;
    DibBuffer dib = NetworkStillDib(header, data);
    if (dib) ApplyNetStillTone(frame_.Camera(), dib);
    if (dib) {
        // A still of the video's size is treated like a grab of the live frame; another size goes
        // without measurements.
        const BitmapInfoHeader& h = *DibHeader(dib.get());
        const int width = h.biWidth, height = int(DibHeight(h));
        int videoWidth = 0, videoHeight = 0;
        const bool sameSize = framehub_video_size(frame_.CaptureHandle(), &videoWidth, &videoHeight) &&
                              videoWidth == width && videoHeight == height;
        // Another size is passed as `still`, which makes the plan leave out the measurements. The
        // grid is still planned, scaled to the picture.
        CaptureOverlays plan = PlanCaptureOverlays(!sameSize, h.biBitCount == 24, width, height);
        ApplyCaptureOverlays(plan, dib.get());
        const double calibration = PictureCalibration(width);
        CaptureMetadata metadata;
        // The library's still carries no engine frame number or time, so an empty grab record
        // stands in for it.
        FillGrabMetadata(LiveMetadataSource(), FramehubGrabInfo{}, false, &metadata);
        // The type given to GrabStill comes back here: 0 opens a window, 1 asks for a file name, 2
        // quick-saves, and 3 quick-saves and then opens the file.
        switch (type) {
            case 0:
                // Without measurements the new window still measures in the still's calibration.
                if (plan.layers.empty()) plan.layers = CalibrationOnlyBlob(calibration);
                OpenCapture(std::move(dib), std::move(plan.layers), metadata, calibration);
                break;
            case 1:
                frame_.View()->Document().SaveImageAs(dib.get(), calibration, false, true, &metadata);
                break;
            case 2:
            case 3: {
                std::string path;
                if (QuickSaveImage(std::move(dib), metadata, true, path, calibration))
                    ShowQuickSavedStill(path, type);
                break;
            }
            default:
                break;
        }
    }
    // Reached for a broken still and an unknown type as well, so the request cannot stay pending
    // and block later grabs.
    EndStillRequest();
}

// Undoes both marks that GrabStill sets, the member and the pane's run mode; they have to change
// together.
void LiveCapture::EndStillRequest() {
    stillPending_ = false;
    if (g_mainFrame && g_mainFrame->cameraPane())
        g_mainFrame->cameraPane()->SetRunMode(false, kRunStillPending);
}

void LiveCapture::ShowQuickSavedStill(const std::string& path, int type) {
    NoteQuickSave(path);
    if (type == 3) SpawnProgram({FolderOpenerProgram(), path});
}

// The pane must describe this very capture: its state may belong to another handle, and then its
// ISP setting says nothing about this camera.
bool LiveCapture::NeedsStillCapture() const {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    return frame_.Source().kind == CameraDriver && pane &&
           pane->State().captureHandle == frame_.CaptureHandle() && pane->IsIspEnabled();
}

// Starts a still and returns at once; the picture arrives later in OnStillArrived or
// OnNetworkStillArrived. A refused request returns 0 just like a started one, and only a request
// that fails gives a negative result.
int32_t LiveCapture::GrabStill(int type) {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle || frame_.Kind() != LiveCamera || stillPending_ || batch_ || timeLapse_) return 0;
    const bool network = NetworkStills();
    if (!network && !NeedsStillCapture()) return 0;
    if (network && !g_orielnam.Capture) return 0;
    // Marked before the request goes out, so that an answer cannot find it unset; a failed request
    // takes the mark back below.
    stillPending_ = true;
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    if (pane) pane->SetRunMode(true, kRunStillPending);
    const int32_t hr = network ? g_orielnam.Capture(frame_.Camera(), 0, &OnNetworkStillCallback, type)
                               : framehub_grab_still(handle, type);
    if (hr < 0) {
        stillPending_ = false;
        if (pane) pane->SetRunMode(false, kRunStillPending);
    } else {
        // The still is a new exposure: a long exposure's countdown starts over.
        frame_.OnCountdownFrame();
    }
    return hr < 0 ? hr : 0;
}

// The engine's counterpart of OnNetworkStillArrived, with the same type numbers. The still waits
// in the engine and is fetched by the grabs below with `still` set.
void LiveCapture::OnStillArrived(int type, bool arrived) {
    if (!stillPending_) return;
    if (arrived) {
        switch (type) {
            case 0:
                CaptureImage(true);
                break;
            case 1:
                SaveLiveFrameAs(true);
                break;
            case 2:
            case 3: {
                std::string path;
                if (QuickSaveLiveFrame(path, true)) ShowQuickSavedStill(path, type);
                break;
            }
            default:
                break;
        }
    }
    // The request ends only after the save dialogs have closed. Until then CanGrab and GrabStill
    // refuse, so no new still replaces the one being saved.
    EndStillRequest();
    // The video's next long exposure starts now.
    frame_.OnCountdownFrame();
}

// Draws the grid on a captured picture. scaleX and scaleY are the picture's size over the video's,
// so lines laid out on the video fall on the same part of the scene.
void LiveCapture::BurnLiveGrid(uint8_t* dib, double scaleX, double scaleY) const {
    CScopeView* view = frame_.View();
    const GridMode mode = view->GetGridMode();
    if (mode == GridManual || mode == GridDivide) {
        view->BurnManualGridLines(dib, scaleX, scaleY);
        return;
    }
    if (mode != GridAuto) return;
    // The lines the live view draws at its zoom, taken back to image pixels.
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    // The zoom is used as a divisor below, and a geometry without a video may hold 0.
    if (g.zoomNum <= 0 || g.zoomDen <= 0) return;
    // 0 stands for no length unit, so the automatic grid is then laid out without a metric scale.
    const double unitsPerMetre =
        state_.astronomy() || CurrentLengthUnit() == 0 ? 0 : CurrentLengthUnitEntry().scale;
    const int dpi = view->GetDPI().y > 0 ? view->GetDPI().y : 96;
    const wxColour colour = GridProfilePen().GetColour();
    // Packed as 0x00BBGGRR: red 255, green 128 and blue 0 give 0x000080FF.
    const uint32_t colorref =
        uint32_t(colour.Red()) | uint32_t(colour.Green()) << 8 | uint32_t(colour.Blue()) << 16;
    // An offset of 50 at zoom 1/2 is video pixel 100, and on a still twice as wide as the video it
    // becomes 200. Vertical lines move with the width, horizontal ones with the height.
    for (bool vertical : {true, false})
        for (int offset : LiveGridOffsets(g, vertical, unitsPerMetre, dpi))
            BurnGridLine(dib, int(double(offset) * g.zoomDen / g.zoomNum * (vertical ? scaleX : scaleY)),
                         vertical, colorref);
}

// Decides before the grab what will be drawn, because the label dialog may open here and must not
// hold up a frame already taken. ApplyCaptureOverlays later carries the plan out.
LiveCapture::CaptureOverlays LiveCapture::PlanCaptureOverlays(bool still, bool rgb24, int width, int height) {
    CaptureOverlays plan;
    SettingsStore& settings = frame_.View()->Document().Context().settings;
    // The grid shown over the live video goes into the captured pixels when the user asks for it; on a
    // picture of another size than the video its lines keep their places in the scene.
    int videoWidth = 0, videoHeight = 0;
    // A 4000 x 3000 picture of a 2000 x 1500 video gets the factors 2.0 and 2.0. A size of 0 on
    // either side plans no grid, so there is no division by zero.
    if (settings.GetInt("Settings", "CaptureWithGrid", 0) != 0 && width > 0 && height > 0 &&
        framehub_video_size(frame_.CaptureHandle(), &videoWidth, &videoHeight) && videoWidth > 0 &&
        videoHeight > 0)
        plan.grid = std::make_pair(double(width) / videoWidth, double(height) / videoHeight);
    // Microscope grabs of the live frame take its measurements along: as layers (1, the default), the
    // calibration alone (2), or drawn into the pixels of a 24-bit capture (0).
    if (still || state_.astronomy()) return plan;
    LayerSet& measurements = frame_.View()->Layers();
    const int mode = settings.GetInt("Settings", "CaptureWithMeasurement", 1);
    if (mode == 1 || mode == 2) {
        // The second argument decides whether the drawn objects go along; in mode 2 the blob holds
        // the calibration without them.
        plan.layers = LayerSetBlob(measurements, mode == 1);
    } else if (mode == 0 && rgb24 && measurements.GetObjectCount() > 0 &&
               framehub_video_size(frame_.CaptureHandle(), &videoWidth, &videoHeight)) {
        // The options object is built even when its dialog is switched off, because the font
        // height and weight are read from it either way.
        CExportOptionsDlg options(&frame_, settings, videoHeight);
        // Cancelling the label options captures the frame as it is.
        if (settings.GetInt("ExportOptions", "ShowDlg", 1) == 0 || options.ShowModal() == wxID_OK)
            plan.burn = std::make_pair(options.FontHeight(), options.FontWeight());
    }
    return plan;
}

void LiveCapture::ApplyCaptureOverlays(const CaptureOverlays& plan, uint8_t* dib) {
    // The measurements go first and the grid second. The copy below replaces all pixels, so a grid
    // drawn earlier would be lost.
    if (plan.burn) {
        DibBuffer drawn =
            BurnLayersIntoImage(dib, frame_.View()->Layers(), plan.burn->first, plan.burn->second);
        // The drawn picture is copied back into the caller's buffer only if row length and height
        // agree; otherwise the copy would read or write past an end.
        const BitmapInfoHeader& h = *DibHeader(dib);
        if (drawn && DibStride(*DibHeader(drawn.get())) == DibStride(h) &&
            DibHeight(*DibHeader(drawn.get())) == DibHeight(h))
            std::memcpy(dib + DibPixelOffset(h), drawn.get() + DibPixelOffset(*DibHeader(drawn.get())),
                        size_t(DibStride(h)) * DibHeight(h));
    }
    if (plan.grid) BurnLiveGrid(dib, plan.grid->first, plan.grid->second);
}

// Returns pixels per metre for a picture of the given width, or 0 for none. A video 2000 wide with
// 1,000,000 pixels per metre gives a picture 4000 wide 2,000,000.
double LiveCapture::PictureCalibration(int width) const {
    if (state_.astronomy()) return 0;
    // The live view measures in video pixels; a picture of another width sees the scene at its own scale.
    const double videoCalibration = frame_.View()->Layers().calibration.resolution;
    int videoWidth = 0, videoHeight = 0;
    // Written as a negated comparison, so that a calibration that is not a number is refused along
    // with 0 and negative ones.
    if (!(videoCalibration > 0) || !framehub_video_size(frame_.CaptureHandle(), &videoWidth, &videoHeight) ||
        videoWidth <= 0 || width <= 0)
        return 0;
    return videoCalibration * width / videoWidth;
}

void LiveCapture::OpenCapture(DibBuffer dib, std::vector<uint8_t> layers, const CaptureMetadata& metadata,
                              double pixelsPerMetre) {
    // Remembered before the new window is opened, since opening it may change the active child.
    wxMDIChildFrame* previous = g_mainFrame ? g_mainFrame->GetActiveChild() : nullptr;
    // The window keeps the capture values, which its saves write into the file (FITS keywords, picfile
    // metadata).
    if (g_mainFrame) {
        g_mainFrame->imageFrames().NewCapturedImageFrame(std::move(dib), std::move(layers), pixelsPerMetre,
                                                         &metadata);
    } else if (auto& open = GetViewEnvironment().openNewImage) {
        // Without a main frame the picture alone is handed on; layers, calibration and metadata
        // have no place in this call.
        open(std::move(dib));
    }
    // Without "switch focus to the new image" the window that was active stays in front.
    if (previous && frame_.View()->Document().Context().settings.GetInt("Settings", "FousNew", 1) == 0)
        CaptureReactivation::Arm(g_mainFrame, previous);
}

// Grabs the video frame or the waiting still and opens it in a window. The overlays are planned
// first, drawn by GrabLiveDib on the whole frame, and cut with it to the selection.
void LiveCapture::CaptureImage(bool still) {
    CaptureMetadata metadata;
    const int format = framehub_get_capture(frame_.CaptureHandle());
    // The overlays are drawn into the whole frame: the video's, or the still's.
    int width = 0, height = 0;
    if (still)
        framehub_still_size(frame_.CaptureHandle(), &width, &height);
    else
        framehub_video_size(frame_.CaptureHandle(), &width, &height);
    CaptureOverlays plan;
    // RAW data is sensor values, not a picture, so nothing is planned for it and no label dialog
    // opens.
    if (format != kFramehubRaw) plan = PlanCaptureOverlays(still, format == kFramehubRgb24, width, height);
    const bool drawn = plan.burn || plan.grid;
    // The lambda refers to the local plan, which is in order because GrabFrame calls it before it
    // returns. With nothing to draw an empty function is passed and the step is skipped.
    DibBuffer dib = GrabFrame(
        still, format, &metadata, true,
        drawn ? std::function<void(uint8_t*)>([&](uint8_t* full) { ApplyCaptureOverlays(plan, full); })
              : std::function<void(uint8_t*)>());
    if (!dib) return;
    // A RAW capture is no picture to show: it goes straight into a file the user names (FITS in
    // astronomy mode, DNG or RAW in microscope mode).
    if (format == kFramehubRaw) {
        frame_.View()->Document().SaveImageAs(dib.get(), 0, true, true, &metadata);
        return;
    }
    OpenCapture(std::move(dib), std::move(plan.layers), metadata);
}

// `plainFrame` means the camera's still, which is grabbed as such and saved without measurements.
// On success `path` holds the file written, which the caller reports or opens.
bool LiveCapture::QuickSaveLiveFrame(std::string& path, bool plainFrame) {
    CaptureMetadata metadata;
    const int format = framehub_get_capture(frame_.CaptureHandle());
    DibBuffer dib = GrabFrame(plainFrame, format, &metadata, false);
    if (dib && format == kFramehubRaw) return QuickSaveRawFrame(std::move(dib), metadata, path);
    // Burning returns false when the user cancels the label options, and that cancels the save.
    if (!dib || (!plainFrame && !BurnMeasurementsToSave(dib))) return false;
    const double calibration = PictureCalibration(DibHeader(dib.get())->biWidth);
    // The live frame keeps the measurements on the video; the camera's still only the calibration.
    std::vector<uint8_t> layers;
    const LayerSet& measurements = frame_.View()->Layers();
    if (!plainFrame && !state_.astronomy() && measurements.GetObjectCount() > 0)
        layers = LayerSetBlob(measurements, true);
    // The calibration is passed along with the layers, so that a picture without measurements can
    // still get a layer set that holds the calibration alone.
    return QuickSaveImage(std::move(dib), metadata, plainFrame, path, calibration, std::move(layers));
}

// Builds the same kind of job as the automatic saves, but writes it here and now instead of
// queueing it, so that the result is known and a failure can be shown at once.
bool LiveCapture::QuickSaveRawFrame(DibBuffer dib, const CaptureMetadata& metadata, std::string& path) {
    const FileContext& ctx = frame_.View()->Document().Context();
    NamingSettings naming = QuickSaveNaming(ctx);
    naming.rawExt = ctx.settings.GetString("titleext", "raw", "dng");
    if (!state_.astronomy())
        naming.dateSubfolder = std::clamp(ctx.settings.GetInt("Auto", "Subdir", 0), 0, 2);
    CaptureJob job;
    CaptureNameRequest request;
    request.folder = naming.folder;
    request.useRawExt = true;
    path = MakeCaptureFilePath(naming, request, &job.saveInfo);
    // A folder that cannot be made ends a RAW quick save without a word.
    if (path.empty() || !AskQuickSaveName(ctx, path)) return false;
    // The sensor frame goes into FITS in astronomy mode, else into DNG or RAW with the calibration alone.
    const double calibration = PictureCalibration(DibHeader(dib.get())->biWidth);
    // In astronomy mode, or without a calibration, the job goes without layers.
    if (!state_.astronomy() && calibration > 0) {
        job.saveInfo.SetResolution(calibration);
        job.layers = CalibrationOnlyBlob(calibration);
    }
    job.format = kFramehubRaw;
    job.dib = std::move(dib);
    job.metadata = metadata;
    job.path = path;
    job.astronomy = state_.astronomy();
    job.fitsStretch = ctx.settings.GetInt("Settings", "FitsStretch", 1) != 0;
    if (SaveCaptureJob(job)) return true;
    ctx.ui.ShowWarning(FileText("ids_savefilefail3"));
    return false;
}

// Saves a processed picture under the next quick-save name. The calibration and layers are settled
// before the name is made, because the naming request carries the size of the layers.
bool LiveCapture::QuickSaveImage(DibBuffer dib, const CaptureMetadata& metadata, bool plainFrame,
                                 std::string& path, double pixelsPerMetre, std::vector<uint8_t> layers) {
    const FileContext& ctx = frame_.View()->Document().Context();
    NamingSettings naming = QuickSaveNaming(ctx);
    // The Quick Save page's date sub-folder.
    if (!state_.astronomy())
        naming.dateSubfolder = std::clamp(ctx.settings.GetInt("Auto", "Subdir", 0), 0, 2);
    ImageFileInfo info;
    CopyMetadataToSaveInfoFull(info, &metadata);
    info.Set<int32_t>(ImageFileInfo::kReservedFlag, 1);
    // A microscope picture without measurements keeps its calibration in a layer set of its own.
    if (state_.astronomy()) layers.clear();
    // Layers brought by the caller are kept; the calibration-only set is made just for a picture
    // that has none.
    if (!state_.astronomy() && pixelsPerMetre > 0) {
        info.SetResolution(pixelsPerMetre);
        if (layers.empty()) layers = CalibrationOnlyBlob(pixelsPerMetre);
    }
    CaptureNameRequest request;
    request.folder = naming.folder;
    request.deep = IsDeepRgbDib(dib.get());
    request.layerSize = uint32_t(layers.size());
    path = MakeCaptureFilePath(naming, request, &info);
    // Unlike the RAW save, a name that cannot be made is reported here.
    if (path.empty()) {
        ctx.ui.ShowWarning(FileText("ids_savefilefail3"));
        return false;
    }
    // Declining the name is the user's choice, so it returns false without a warning.
    if (!AskQuickSaveName(ctx, path)) return false;
    // No layers are passed as null with size 0. The vector lives until the function ends, so the
    // data is still there while the file is written.
    info.SetLayerData(layers.empty() ? nullptr : layers.data(), uint32_t(layers.size()));
    const int code = SaveImageFile(ctx, path, dib.get(), info, true, true, false, plainFrame);
    // The code is a set of bits; the save counts as done when the kSaveImage bit is among them,
    // whatever else is set.
    return (code & kSaveImage) != 0;
}

bool LiveCapture::SaveLiveFrameAs(bool plainFrame) {
    CaptureMetadata metadata;
    const int format = framehub_get_capture(frame_.CaptureHandle());
    const bool raw = format == kFramehubRaw;
    DibBuffer dib = GrabFrame(plainFrame, format, &metadata, false);
    // RAW frames and stills go past the burning step, so no label dialog appears for them.
    if (!dib || (!raw && !plainFrame && !BurnMeasurementsToSave(dib))) return false;
    const double calibration = PictureCalibration(DibHeader(dib.get())->biWidth);
    return frame_.View()->Document().SaveImageAs(dib.get(), calibration, raw, plainFrame, &metadata);
}

// True means that the save goes on, even if nothing was drawn; false comes only from a cancelled
// dialog.
bool LiveCapture::BurnMeasurementsToSave(DibBuffer& dib) {
    SettingsStore& settings = frame_.View()->Document().Context().settings;
    LayerSet& measurements = frame_.View()->Layers();
    if (state_.astronomy() || DibHeader(dib.get())->biBitCount != 24 ||
        settings.GetInt("Settings", "CaptureWithMeasurement", 1) != 0 || measurements.GetObjectCount() == 0)
        return true;
    CExportOptionsDlg options(&frame_, settings, int(DibHeight(*DibHeader(dib.get()))));
    // Cancelling the label options ends the save.
    if (settings.GetInt("ExportOptions", "ShowDlg", 1) != 0 && options.ShowModal() != wxID_OK) return false;
    DibBuffer drawn =
        BurnLayersIntoImage(dib.get(), measurements, options.FontHeight(), options.FontWeight());
    // If the drawing fails, the picture is kept as it was and saved without the measurements.
    if (drawn) dib = std::move(drawn);
    return true;
}

// `batch_` is not tested here, because a batch starts its own recordings through this check. A
// recording in progress is not tested either, so callers that need it ask the engine themselves.
bool LiveCapture::RecordingAllowed() const {
    FramehubHandle handle = frame_.CaptureHandle();
    return handle && frame_.Kind() == LiveCamera && framehub_fpreviewing(handle) && !timeLapse_ &&
           !stillPending_ && !framehub_fbroadcasting(handle);
}

// Between two recordings of a batch the engine is not recording, so `batch_` has to be tested as
// well as the engine's own state.
bool LiveCapture::BroadcastAllowed() const {
    FramehubHandle handle = frame_.CaptureHandle();
    const int kind = frame_.Source().kind;
    return handle && frame_.Kind() == LiveCamera && framehub_fpreviewing(handle) && !stillPending_ &&
           !batch_ && !timeLapse_ && !framehub_frecording(handle) &&
           (kind == CameraDriver || kind == CameraEngine);
}

void LiveCapture::ToggleBroadcast() {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle) return;
    if (framehub_fbroadcasting(handle)) {
        wxBusyCursor wait;
        framehub_stop_broadcast(handle);
    } else if (BroadcastAllowed()) {
        const int32_t hr = framehub_start_broadcast(handle, &frame_);
        if (hr < 0)
            wxMessageBox(
                wxString::Format("%s\n0x%08x", wxString::FromUTF8(LiveText("ids_broadcastfail")), hr),
                wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, &frame_);
    }
    // The pane is set from what the engine reports, not from what was asked for, so a start that
    // failed leaves the mark off.
    SetRunModeFromEngine();
}

// Recording and broadcasting are reported separately, as each has its own run-mode bit in the
// pane.
void LiveCapture::SetRunModeFromEngine() {
    const bool recording = framehub_frecording(frame_.CaptureHandle());
    const bool broadcasting = framehub_fbroadcasting(frame_.CaptureHandle());
    if (g_mainFrame && g_mainFrame->cameraPane()) {
        g_mainFrame->cameraPane()->SetRunMode(recording, kRunRecording);
        g_mainFrame->cameraPane()->SetRunMode(broadcasting, kRunBroadcasting);
    }
}

std::optional<RecordTarget> LiveCapture::NextRecordTarget(bool allowRename) {
    const SettingsStore& settings = frame_.View()->Document().Context().settings;
    RecordNaming naming;
    naming.folder = GetRecordFolder(settings, state_.astronomy(), state_.target);
    naming.title = settings.GetString("Record", "Title", "");
    const int style = settings.GetInt("Record", "Format", 4);
    // A style outside 0..6 falls back to 4 instead of being clamped, so a stored 9 gives 4 and not
    // 6.
    naming.nameStyle = style < 0 || style > 6 ? 4 : style;
    naming.container = settings.GetInt("Record", "Ext", 0);
    naming.limitTimeOn = settings.GetInt("Record", "bLimitTime", 0) != 0;
    naming.limitFrameOn = settings.GetInt("Record", "bLimitFrame", 0) != 0;
    // Held to 1..36000, and the frame limit below to 1..1000000, so a switched-on limit cannot be
    // 0 and end a recording before it starts.
    naming.limitTime = uint32_t(std::clamp(settings.GetInt("Record", "LimitTime", 60), 1, 36000));
    naming.limitFrame = uint32_t(std::clamp(settings.GetInt("Record", "LimitFrame", 1000), 1, 1000000));
    // Astronomy asks by Record\ShowRenameDlg; the microscope's wizard has decided already.
    naming.showRename =
        allowRename && (!state_.astronomy() || settings.GetInt("Record", "ShowRenameDlg", 0) != 0);
    // Static, so the count goes on for as long as the program runs, across recordings and live
    // frames.
    static uint32_t recordCounter = 0;
    return MakeRecordFileName(naming, recordCounter, nullptr,
                              [this](const std::string& name) { return AskRecordName(&frame_, name); });
}

// The recording path for astronomy and for batches: the name is settled here and given to the
// engine together with the limits. No target means that nothing starts, and no failure is
// reported.
bool LiveCapture::StartRecording(bool allowRename) {
    FramehubHandle handle = frame_.CaptureHandle();
    const auto target = NextRecordTarget(allowRename);
    if (!target) return false;
    recordPath_ = target->path;
    const bool started = framehub_record_astro(handle, Utf8ToUtf16(target->path).c_str(), target->timeLimit,
                                               target->frameLimit) >= 0;
    // Nothing was recorded: the file that could not be made is named.
    if (!started) ShowVideoFailure(target->path);
    SetRunModeFromEngine();
    return started;
}

bool LiveCapture::StartMicroscopeRecording(bool quick) {
    FramehubHandle handle = frame_.CaptureHandle();
    SettingsStore& settings = frame_.View()->Document().Context().settings;
    // Brought down to 0 or 1, so that the comparison after the call sees only a choice the user
    // changed.
    const int shown = settings.GetInt("Record", "ShowRenameDlg", 0) != 0 ? 1 : 0;
    int rename = shown;
    // The function set by OfferRecordWizard fills this once a file is chosen. Cleared here, it
    // stays empty when the wizard is cancelled, and no file of an earlier recording is named in a
    // warning.
    recordPath_.clear();
    const bool quickRecord = quick || settings.GetInt("Record", "QuickRecord", 0) != 0;
    const int32_t hr = framehub_record_micro(handle, quickRecord ? 1 : 0, &rename);
    if (hr >= 0 && rename != shown) settings.WriteInt("Record", "ShowRenameDlg", rename);
    // A file that could not be made is named; a cancelled wizard says nothing.
    if (hr < 0 && !recordPath_.empty()) ShowVideoFailure(recordPath_);
    // Only 0 counts as started; a positive result is no failure but no recording either.
    return hr == 0;
}

void LiveCapture::OfferRecordWizard(FramehubHandle handle) {
    framehub_put_record_wizard(handle, [this](bool quick, int* showRename, FramehubRecordPlan* plan) {
        // A quick recording takes the Record naming (the rename dialog as Record\ShowRenameDlg says) and
        // goes where the engine's own options file and name it; any other asks the record wizard first.
        const auto target = NextRecordTarget(quick && *showRename != 0);
        // Returning false tells the engine that the user backed out, before recordPath_ is
        // touched.
        if (!target) return false;
        if (quick) {
            plan->path = framehub_quick_record_path(Utf8ToUtf16(target->path));
        } else {
            // The proposed path is only taken apart into folder and bare name for the wizard; its
            // extension is set by the container chosen there.
            const std::filesystem::path proposed(target->path);
            SettingsStore& settings = frame_.View()->Document().Context().settings;
            const auto chosen =
                AskRecordWizard(&frame_, {proposed.parent_path().string(), proposed.stem().string(),
                                          settings.GetInt("Record", "Ext", 0)});
            if (!chosen) return false;
            // The container chosen is the next recording's too, quick ones included.
            settings.WriteInt("Record", "Ext", chosen->container);
            plan->path = Utf8ToUtf16(FreeRecordPath(chosen->folder, chosen->name, chosen->container));
        }
        recordPath_ = Utf16ToUtf8(plan->path);
        // The limits come from the stored settings for quick and wizard recordings alike.
        plan->timeLimit = target->timeLimit;
        plan->frameLimit = target->frameLimit;
        return true;
    });
}

void LiveCapture::ToggleVideoRecording(bool quick) {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle) return;
    // A running recording is stopped whatever else is going on; the conditions apply only to a
    // start.
    if (framehub_frecording(handle)) {
        framehub_stop_record(handle);
    } else if (RecordingAllowed() &&
               !(state_.astronomy() ? StartRecording(true) : StartMicroscopeRecording(quick))) {
        // No end report follows a recording that did not start: a batch counts it here and goes on.
        ContinueBatchRecording();
    }
    SetRunModeFromEngine();
}

bool LiveCapture::BatchAllowed() const {
    return RecordingAllowed() && frame_.Source().kind == CameraDriver;
}

void LiveCapture::ToggleBatchRecording() {
    if (batch_) {
        // Cleared before the engine is told to stop, so that the end report of this recording does
        // not arm the next one.
        batch_ = false;
        batchTimer_.Stop();
        if (frame_.CaptureHandle() && framehub_frecording(frame_.CaptureHandle()))
            framehub_stop_record(frame_.CaptureHandle());
        SetRunModeFromEngine();
        return;
    }
    if (!BatchAllowed()) return;
    const SettingsStore& settings = frame_.View()->Document().Context().settings;
    batch_ = true;
    batchIndex_ = 0;
    // Held to 2..10000 recordings, and the pause below to 0..36000 seconds.
    batchCount_ = uint32_t(std::clamp(settings.GetInt("BatchRecord", "Number", 10), 2, 10000));
    batchInterval_ = uint32_t(std::clamp(settings.GetInt("BatchRecord", "Inteval", 10), 0, 36000));
    // A batch whose first recording cannot start ends at once (it would block stills and time-lapses).
    if (!StartRecording(false)) batch_ = false;
}

void LiveCapture::NextBatchRecording() {
    batchTimer_.Stop();
    FramehubHandle handle = frame_.CaptureHandle();
    // Everything is checked again, because the camera, a still or a recording started by hand may
    // have changed the situation during the pause.
    if (!batch_ || batchIndex_ >= batchCount_ || !BatchAllowed() || framehub_frecording(handle)) return;
    if (!StartRecording(false)) batch_ = false;
}

// Counts a recording as finished and either arms the pause or ends the batch. Called after a
// reported end and also after a start that failed, which gets no report.
void LiveCapture::ContinueBatchRecording() {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!batch_ || !handle || framehub_frecording(handle)) return;
    // With a count of 3 the index goes to 1 and 2, arming the timer each time, and at 3 the batch
    // ends, so three recordings are made.
    if (++batchIndex_ < batchCount_) {
        batchStopTime_ = std::chrono::steady_clock::now();
        // The interval is in seconds and the timer in milliseconds: 10 becomes 10000. An interval
        // of 0 becomes 1, so the next recording still starts from the timer and not from inside
        // this call.
        batchTimer_.StartOnce(std::max<uint32_t>(batchInterval_ * 1000, 1));
        return;
    }
    batch_ = false;
    batchTimer_.Stop();
    batchCount_ = 0;
    batchInterval_ = 0;
}

void LiveCapture::OnRecordEnded() {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle) return;
    // The engine has already ended the recording, so this clears the pane's mark before a warning
    // box can hold things up.
    SetRunModeFromEngine();
    NoteRecordingEnded(handle);
    if (framehub_record_failed(handle)) {
        // A file that cannot be written ends the batch too.
        batch_ = false;
        batchTimer_.Stop();
        ShowVideoFailure(recordPath_);
        return;
    }
    // The batch goes on while the user reads of the dropped frames.
    ContinueBatchRecording();
    // The count is both the test and the number shown; 0 dropped frames means no message.
    if (const uint32_t dropped = framehub_get_dropped(handle)) {
        char text[1024];
        std::snprintf(text, sizeof text, LiveText("ids_recorddropped").c_str(), dropped,
                      Utf16ToUtf8(framehub_filepath(handle)).c_str(), framehub_get_framecount(handle));
        frame_.View()->Document().Context().ui.ShowWarning(text);
    }
}

void LiveCapture::ShowVideoFailure(const std::string& path) {
    char text[1024];
    std::snprintf(text, sizeof text, LiveText("ids_savevideofail").c_str(), path.c_str());
    frame_.View()->Document().Context().ui.ShowWarning(text);
}

// Lets the user set up the series and prepares its target: a folder for single pictures, or an
// open AVI file handed to the queue. False means that the series must not start.
bool LiveCapture::PrepareMicroscopeTimeLapse() {
    FramehubHandle handle = frame_.CaptureHandle();
    SettingsStore& settings = frame_.View()->Document().Context().settings;
    CAutoSheet sheet(&frame_, framehub_get_capture(handle) == kFramehubRaw, job_, settings);
    if (!sheet.Run()) return false;
    // Without a limit the count is set to kTimeLapseNoLimit, so RunTick can count down the same
    // way in both cases.
    totalImages_ = job_.limitCount ? job_.totalImages : kTimeLapseNoLimit;
    if (!job_.avi) {
        imageFolder_ = job_.path;
        std::error_code error;
        std::filesystem::create_directories(imageFolder_, error);
        return true;
    }
    int width = 0, height = 0;
    if (!framehub_video_size(handle, &width, &height)) return false;
    // A monochrome driver camera (get_MonoMode answers S_OK) records grey pictures.
    auto* camera = frame_.Source().kind == CameraDriver ? static_cast<ICam*>(frame_.Camera()) : nullptr;
    const bool grey = camera && camera->get_MonoMode() == 0;
    // A quality of -1 is passed when MJPG is not chosen.
    FramehubAvi* avi = framehub_avi_open(Utf8ToUtf16(job_.path).c_str(), width, height,
                                         job_.mjpg ? job_.quality : -1, job_.frameRate, grey);
    if (!avi) {
        // Frames would only be dropped: the time-lapse does not start and the file is named.
        ShowVideoFailure(job_.path);
        return false;
    }
    // The queue has the file from here on; frames reach it through EnqueueAviFrame, and a null
    // frame finishes it.
    ProgramAviQueue().Open(avi);
    return true;
}

void LiveCapture::ToggleTimeLapse() {
    if (timeLapse_) {
        // The null frame is the end marker and lines up behind the frames already queued, so the
        // file is finished only after they are written.
        if (job_.avi) ProgramAviQueue().EnqueueAviFrame(nullptr);
        StopTimeLapse();
        return;
    }
    FramehubHandle handle = frame_.CaptureHandle();
    // A previous time-lapse's AVI file is still being finished, or a recording runs.
    if (!CanGrab() || ProgramAviQueue().IsOpen() || framehub_frecording(handle)) return;
    const FileContext& ctx = frame_.View()->Document().Context();
    const SettingsStore& settings = ctx.settings;
    if (state_.astronomy()) {
        // A fresh job has no AVI target, so an earlier microscope series cannot leave its settings
        // behind.
        job_ = TimeLapseJob{};
        // Mode, interval and count as the automatic-capture page left them for this run.
        const CaptureSettings& capture = state_.capture;
        job_.captureAll = capture.autoAstroAll;
        // Held to 1..86400 seconds, one day. In milliseconds that is at most 86,400,000, which
        // fits the timer's int.
        job_.intervalSeconds = std::clamp(capture.autoAstroInterval, 1, 86400);
        const bool limit = capture.autoAstroUseCount;
        const int count = std::clamp(capture.autoAstroCount, 1, 99999);
        imageFolder_ = GetImageFolder(settings, state_.target);
        totalImages_ = limit ? count : kTimeLapseNoLimit;
    } else if (!PrepareMicroscopeTimeLapse()) {
        return;
    }
    // What each tick needs, taken now: the engine's thread reads only this copy.
    {
        // Held while the whole snapshot is replaced, because frames of the running preview may
        // look at tick_ at the same time.
        std::lock_guard lock(tickLock_);
        tick_ = TickSnapshot{};
        tick_.handle = handle;
        tick_.avi = job_.avi;
        tick_.everyFrame = job_.captureAll;
        // Astronomy captures keep the format they always had; microscope ones take the pane's.
        tick_.format = job_.avi || state_.astronomy() ? 0 : framehub_get_capture(handle);
        NamingSettings naming = QuickSaveNaming(ctx);
        naming.folder = imageFolder_;
        if (!state_.astronomy())
            naming.dateSubfolder = std::clamp(settings.GetInt("Auto", "Subdir", 0), 0, 2);
        tick_.save = CurrentAutoSaveSetup(naming);
        tick_.counterEnabled = job_.counterEnabled;
        tick_.nextCounter = job_.counterStart;
        remaining_ = totalImages_;
        discarded_ = 0;
        tick_.running = true;
        // Gives this series its own number. A late end report of an earlier series carries the old
        // number and is ignored by the check in OnEngineFrame.
        tick_.run = ++runCount_;
    }
    timeLapse_ = true;
    latch_.Reset();
    // Capturing all frames is driven by the engine's callback, so the callback must be in place;
    // otherwise the timer calls AutoCaptureTick at the chosen interval.
    if (job_.captureAll) {
        OnSourceOpened();
        framehub_control_framerate(handle, 1);
    } else {
        timeLapseTimer_.Start(job_.intervalSeconds * 1000);
    }
    if (g_mainFrame && g_mainFrame->cameraPane()) g_mainFrame->cameraPane()->SetRunMode(true, kRunTimeLapse);
}

// May be called at any time: without a running series it only stops the timer. It does not close
// an AVI file, so callers queue the null frame themselves.
void LiveCapture::StopTimeLapse() {
    timeLapseTimer_.Stop();
    if (!timeLapse_) return;
    timeLapse_ = false;
    {
        // Taking the lock waits for a tick in progress; ticks after it see `running` as false and
        // do nothing.
        std::lock_guard lock(tickLock_);
        tick_.running = false;
    }
    if (FramehubHandle handle = frame_.CaptureHandle()) framehub_control_framerate(handle, 0);
    // Waits until no frame callback uses this frame; then later frames are handled again.
    latch_.StopAndDrain();
    if (g_mainFrame && g_mainFrame->cameraPane()) g_mainFrame->cameraPane()->SetRunMode(false, kRunTimeLapse);
}

void LiveCapture::OnAviClosed(bool ok) {
    // The file can also close while the series runs; no further frame could be written then, so
    // the series stops too.
    if (job_.avi && timeLapse_) StopTimeLapse();
    if (!ok && job_.avi) ShowVideoFailure(job_.path);
}

// Takes one frame of the series. The timer calls it on the user-interface thread and OnEngineFrame
// on the engine's, so the whole step runs under tickLock_ and uses only the tick_ copy.
LiveCapture::TickResult LiveCapture::RunTick(uint32_t* run) {
    std::lock_guard lock(tickLock_);
    // Reported even when nothing runs, so that the caller can tell later which series its result
    // belongs to.
    if (run) *run = tick_.run;
    if (!tick_.running) return TickResult::Idle;
    // With a limit of 3 the count goes 2, 1, 0 and the third frame ends the series. A value below
    // 0 is met only if the last frame was discarded, and then the series ends without another one.
    if (--remaining_ < 0) {
        tick_.running = false;
        return TickResult::Done;
    }
    if (tick_.avi ? !ProgramAviQueue().HasMemoryForCapture()
                  : !ProgramCaptureWorkers().HasMemoryForCapture()) {
        // A discarded frame has used up its place in the count, so short memory gives fewer
        // pictures and not a longer series.
        ++discarded_;
        return TickResult::Discarded;
    }
    FramehubGrabInfo info{};
    // The engine is asked first, and a refusal is treated like a failed grab: the series ends
    // instead of skipping the frame.
    DibBuffer dib = framehub_can_grab(tick_.handle, tick_.format)
                        ? GrabLiveDib(tick_.handle, tick_.format, false, nullptr, tick_.save.dpi, &info)
                        : nullptr;
    if (!dib) {
        tick_.running = false;
        return TickResult::Failed;
    }
    // An AVI frame goes in as a bare picture; a single file also takes the metadata and its
    // number, or 0 when numbering is off.
    if (tick_.avi)
        ProgramAviQueue().EnqueueAviFrame(std::move(dib));
    else
        QueueAutoSave(tick_.save, std::move(dib), info, tick_.format,
                      tick_.counterEnabled ? tick_.nextCounter++ : 0);
    // Frames remain, so the series goes on; otherwise this was the last one, and Done is returned
    // with its frame already queued.
    if (remaining_ > 0) return TickResult::Taken;
    tick_.running = false;
    return TickResult::Done;
}

void LiveCapture::FinishTimeLapse(TickResult result) {
    // Idle, Taken and Discarded leave the series running, so nothing has to be done for them.
    if (result != TickResult::Done && result != TickResult::Failed) return;
    // Goes through the toggle rather than StopTimeLapse, because the toggle also queues the end
    // marker of an AVI file.
    if (timeLapse_) ToggleTimeLapse();
    // A frame that cannot be grabbed ends the series with a notice.
    if (result == TickResult::Failed)
        frame_.View()->Document().Context().ui.ShowWarning(LiveText("ids_videoautofail"));
}

void LiveCapture::AutoCaptureTick() {
    // A timer event already under way when the series was stopped is ignored here.
    if (timeLapse_) FinishTimeLapse(RunTick());
}

// Runs on the engine's thread for each new frame. A triggered frame is saved and ends the matter;
// any other frame goes to the time-lapse if one takes every frame.
void LiveCapture::OnEngineFrame(void* context) {
    auto* self = static_cast<LiveCapture*>(context);
    // While the guard is held, StopAndDrain waits for this call, so StopTimeLapse does not return
    // in the middle of a frame. Once the latch is stopping, Entered is false and the frame is
    // passed over.
    FrameCallbackGuard guard(self->latch_);
    if (!guard.Entered() || self->SaveTriggeredFrame(self->callbackHandle_)) return;
    {
        // Only a quick look: a series driven by the timer must not be advanced from here. The lock
        // is released at the end of the block, because RunTick takes it again.
        std::lock_guard lock(self->tickLock_);
        if (!self->tick_.running || !self->tick_.everyFrame) return;
    }
    uint32_t run = 0;
    const TickResult result = self->RunTick(&run);
    // The end is handled on the user-interface thread, unless the user stopped this series and
    // started another meanwhile; the callback is removed before this object goes.
    if (result == TickResult::Done || result == TickResult::Failed)
        self->CallAfter([self, result, run] {
            // If series 4 ended but the user has started series 5 before this runs, the numbers
            // differ and series 5 is left alone.
            if (run == self->runCount_) self->FinishTimeLapse(result);
        });
}

void LiveCapture::OnStatusTimer(wxTimerEvent&) {
    PublishTriggerSave();
    UpdateLivePropertyStatus(frame_.CaptureHandle());
    UpdateSourcePane();
}

void LiveCapture::OnViewMessage(FrameMessageEvent& event) {
    // Passed on first, so the view's other handlers receive the message too.
    event.Skip();
    if (event.Message() == kMsgRecordState) {
        SetRunModeFromEngine();
        if (event.WParam() == 1) OnRecordEnded();
    }
    // The second parameter brings back the still's type, and a first parameter of 0 means that it
    // arrived; anything else only ends the request.
    if (event.Message() == kMsgCaptureDone) OnStillArrived(int(event.LParam()), event.WParam() == 0);
}

void LiveCapture::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kCmdCaptureImage:
        case kCmdCrop:
            // A camera that delivers stills gets a request and the work goes on when the still
            // arrives; other cameras are captured from the live frame at once.
            if (TakesStills())
                GrabStill(0);
            else
                CaptureImage();
            break;
        case kCmdStartStopBroadcast:
            ToggleBroadcast();
            break;
        case kCmdStartStopRecord:
            ToggleVideoRecording();
            break;
        case kCmdTimeLapse:
            ToggleTimeLapse();
            break;
        case kCmdBatchRecord:
            ToggleBatchRecording();
            break;
        case kLiveSave:
        case kLiveSaveAs:
            if (TakesStills())
                GrabStill(1);
            else
                SaveLiveFrameAs(false);
            break;
        case kCmdQuickSave: {
            if (TakesStills()) {
                GrabStill(2);
                break;
            }
            std::string path;
            // Noted only when a file was really written; a cancelled name or a failed save leaves
            // the notice as it was.
            if (QuickSaveLiveFrame(path, false)) NoteQuickSave(path);
            break;
        }
        default:
            event.Skip();
            break;
    }
}

void LiveCapture::OnUpdate(wxUpdateUIEvent& event) {
    if (event.GetId() == kCmdStartStopRecord) {
        const bool recording = frame_.CaptureHandle() && framehub_frecording(frame_.CaptureHandle());
        // Stays enabled during a recording, when RecordingAllowed may be false, because the same
        // command stops it.
        event.Enable(recording || RecordingAllowed());
        return;
    }
    if (event.GetId() == kCmdStartStopBroadcast) {
        const bool broadcasting = frame_.CaptureHandle() && framehub_fbroadcasting(frame_.CaptureHandle());
        const bool allowed = broadcasting || BroadcastAllowed();
        // Only the menu entry changes its wording; a toolbar button sends the same event and keeps
        // its own text.
        if (dynamic_cast<wxMenu*>(event.GetEventObject()))
            event.SetText(wxString::FromUTF8(
                LiveText(allowed && broadcasting ? "ids_stopbroadcast" : "ids_startbroadcast")));
        event.Enable(allowed);
        return;
    }
    if (event.GetId() == kCmdBatchRecord) {
        event.Enable(batch_ || BatchAllowed());
        return;
    }
    if (event.GetId() == kCmdCrop) {
        // Crop needs a selection on the video as well as a frame, since without one it would be an
        // ordinary capture.
        event.Enable(CanGrab() && frame_.View()->HasImageSelection());
        return;
    }
    if (event.GetId() == kCmdTimeLapse) {
        if (dynamic_cast<wxMenu*>(event.GetEventObject())) {
            const char* key = state_.astronomy()
                                  ? (timeLapse_ ? "ids_stopacapture" : "ids_startacapture")
                                  : (timeLapse_ ? "ids_videostoptimelapse" : "ids_videostarttimelapse");
            // The text after the tab is shown as the shortcut in the menu; setting a new label
            // would drop it unless it is given again.
            event.SetText(wxString::FromUTF8(LiveText(key)) + "\tF7");
        }
        const bool recording = frame_.CaptureHandle() && framehub_frecording(frame_.CaptureHandle());
        const bool broadcasting = frame_.CaptureHandle() && framehub_fbroadcasting(frame_.CaptureHandle());
        // An AVI file that is still being finished also blocks a start, matching the test in
        // ToggleTimeLapse; a running series can be stopped regardless.
        event.Enable(timeLapse_ || (CanGrab() && !recording && !broadcasting && !ProgramAviQueue().IsOpen()));
        return;
    }
    event.Enable(CanGrab());
}
