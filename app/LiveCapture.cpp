// LiveCapture - Capture Image, Save As and Quick Save of the live frame, and video recording.
#include "app/LiveCapture.h"

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/VideoFrame.h"
#include "camera/CameraPane.h"
#include "capture/CaptureMetadataFill.h"
#include "capture/CaptureSubfolder.h"
#include "capture/CaptureWorkers.h"
#include "capture/LiveGrab.h"
#include "capture/LiveVideoGeometry.h"
#include "capture/RecordNaming.h"
#include "capture/SerRecordSink.h"
#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "files/FitsSave.h"
#include "files/ImageDocument.h"
#include "files/ImageFileInfo.h"
#include "files/ImageSaver.h"
#include "files/MetadataList.h"
#include "files/PackedDib.h"
#include "files/QuickSaveRename.h"
#include "files/QuickSaveRenameDlg.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFileRecord.h"
#include "view/CommandIds.h"
#include "view/ViewEnvironment.h"

namespace {

constexpr int kLiveSaveAs = WxCommandId(57604);
constexpr int kLiveSave = WxCommandId(57603);
constexpr int kLiveQuickSave = 30248;
constexpr uint32_t kRunModeRecording = 0x1;

std::string LiveText(const char* key) {
    return lingo_string_utf8(key);
}

// The record folder: Record\Path, else the program's folder in the documents folder, with the
// astronomy sub-folder of Record\Subdir; created.
std::string LiveRecordFolder(const SettingsStore& settings, bool astronomy, const std::string& target) {
    std::string folder = settings.GetString("Record", "Path", "");
    // Trailing spaces are cut first, so a path made of spaces alone counts as empty and falls back
    // to the quick-save folder.
    while (!folder.empty() && folder.back() == ' ')
        folder.pop_back();
    if (folder.empty()) folder = QuickSaveFolder(settings);
    if (astronomy)
        folder = AppendAstronomySubfolder(folder, std::clamp(settings.GetInt("Record", "Subdir", 6), 0, 7),
                                          target, CaptureLocalDate());
    // The overload with an error code does not throw. The folder is returned even if it could not
    // be created, so a failure shows only when a file is written there.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

// The free space of the folder's volume in GB.
double LiveFreeGigabytes(const std::string& folder) {
    std::error_code error;
    const auto space = std::filesystem::space(folder, error);
    // Bytes are divided down to megabytes and then gigabytes: 5368709120 bytes give 5120 and then
    // 5.0. An unreadable volume counts as 0.
    return error ? 0.0 : double(space.available) / 1048576.0 / 1024.0;
}

}  // namespace

CaptureWorkers& ProgramCaptureWorkers() {
    // The static local is built on the first call and lives until the program ends, so the
    // time-lapse queue is shared by all video windows and can outlast the one that filled it.
    static CaptureWorkers workers([] {
        CaptureWorkerHooks hooks;
        hooks.saveFailed = [](const std::string& path) {
            wxAppConsole* app = wxAppConsole::GetInstance();
            if (!app) return;
            // The message box is left to the application's event loop, so the hook returns without
            // waiting for the user. The path is captured by value because the hook's argument may
            // be gone by then.
            app->CallAfter([path] {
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

LiveCapture::LiveCapture(CVideoFrame& frame, const AppState& state)
    : frame_(frame), state_(state), statusTimer_(this, kStatusTimer), timeLapseTimer_(this, kTimeLapseTimer) {
    // The maker of the SER sink is registered before this object can start a recording.
    framehub_put_ser_writer(&MakeSerRecordSink);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { AutoCaptureTick(); }, kTimeLapseTimer);
    // Six commands share one pair of handlers, which tell them apart by id. They are bound on this
    // object itself, unlike the message handler below, which is bound on the view.
    for (int id : {kCaptureImage, kRecord, kLiveSaveAs, kLiveSave, kLiveQuickSave, kTimeLapse}) {
        Bind(wxEVT_MENU, &LiveCapture::OnCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &LiveCapture::OnUpdate, this, id);
    }
    Bind(wxEVT_TIMER, &LiveCapture::OnStatusTimer, this, kStatusTimer);
    frame_.View()->Bind(EVT_FRAME_MESSAGE, &LiveCapture::OnViewMessage, this);
    statusTimer_.Start(1234);
}

// StopTimeLapse also clears the run mode in the camera pane, so it runs while the members are
// still intact. The view's binding holds a pointer to this object and has to be removed before the
// object goes.
LiveCapture::~LiveCapture() {
    StopTimeLapse();
    statusTimer_.Stop();
    frame_.View()->Unbind(EVT_FRAME_MESSAGE, &LiveCapture::OnViewMessage, this);
}

// Grabs the latest frame as a DIB that the caller owns, or returns null when there is no capture,
// no valid size, an empty rectangle, no memory or a failed grab. The capture, quick-save, save-as
// and time-lapse paths all come through here. The metadata is optional and is filled only after a
// successful grab.
DibBuffer LiveCapture::GrabFrame(bool still, int format, CaptureMetadata* metadata, bool crop) {
    FramehubHandle handle = frame_.CaptureHandle();
    int width = 0, height = 0;
    if (!handle || !framehub_video_size(handle, &width, &height) || width <= 0 || height <= 0) return nullptr;
    LiveRect selection{};
    // chosen stays null without a selection, which lets LiveGrabRectangle tell "none" from a
    // selection that is empty.
    const LiveRect* chosen = nullptr;
    if (frame_.View()->HasImageSelection()) {
        const auto& s = frame_.View()->ImageSelection();
        selection = {s.left, s.top, s.right, s.bottom};
        chosen = &selection;
    }
    const LiveIntRect rect = LiveGrabRectangle(width, height, format, crop, chosen);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return nullptr;
    const size_t size = framehub_grab_size(width, height, format);
    // The buffer is sized for the whole frame even when only a part is wanted, as the crop is made
    // afterwards. calloc leaves bytes that the grab does not write at zero.
    DibBuffer full(static_cast<uint8_t*>(std::calloc(1, size)));
    if (!full) return nullptr;
    FramehubGrabInfo info{};
    // The last four arguments are margins, not edges: with a width of 1920 and rect.right at 1800
    // the right margin is 120.
    if (framehub_grab(handle, full.get(), size, width, height, &info, format, still ? 1 : 0, rect.left,
                      rect.top, width - rect.right, height - rect.bottom) < 0)
        return nullptr;
    const int dpi = frame_.View()->Document().Context().settings.GetInt("Settings", "CaptureDPI", 0);
    DibHeader(full.get())->biXPelsPerMeter = dpi;
    DibHeader(full.get())->biYPelsPerMeter = dpi;
    if (metadata) {
        *metadata = CaptureMetadata{};
        // Sequence and time stamp come from the grab itself, so the metadata describes the very
        // frame in the buffer and not a later one.
        CaptureFrameInfo frameInfo;
        frameInfo.flags = CaptureFrameInfo::kTimeAndSequence;
        frameInfo.sequence = info.sequence;
        frameInfo.timestamp = info.timestamp;
        FillCaptureMetadata(ProgramMetadataList().Snapshot(), LiveMetadataSource(), metadata, &frameInfo,
                            still);
    }
    // An uncropped frame is handed on without a copy. Otherwise the cropped result is a buffer of
    // its own and the full one is released on return.
    if (rect.left == 0 && rect.top == 0 && rect.right == width && rect.bottom == height) return full;
    return CropGrabbedDib(full.get(), rect);
}

CaptureMetadataSource LiveCapture::LiveMetadataSource() const {
    CaptureMetadataSource source;
    source.astronomy = state_.astronomy();
    source.kind = frame_.Source().kind;
    // The handle is an ICam only for kind 1; for other kinds the pointer stays null so that
    // nothing calls through a wrong type.
    source.camera = source.kind == 1 ? static_cast<ICam*>(frame_.Camera()) : nullptr;
    source.model = reinterpret_cast<const ZenvoycamModelV2*>(frame_.Source().model);
    source.digitalBin = TheLiveVideoGeometry().digitalBin;
    source.displayName = Utf16ToUtf8(frame_.DeviceName());
    // The frame type chosen on the astronomy toolbar goes into the picture's header.
    if (source.astronomy && g_mainFrame && g_mainFrame->GetToolBar() &&
        g_mainFrame->toolbarControls().ImageTypeCombo())
        source.imageType = g_mainFrame->toolbarControls().ImageTypeText();
    if (source.kind == 2 && g_mainFrame && g_mainFrame->cameraPane()) {
        // The device record holds the model text at byte 192 and the serial text at byte 64.
        const NetCameraInfo& net = g_mainFrame->cameraPane()->State().netInfo;
        auto text = [&net](size_t offset) {
            const auto* bytes = reinterpret_cast<const char*>(net.head) + offset;
            // strnlen stops after 64 bytes, so a text that fills its field without a terminator is
            // not read past the end.
            return std::string(bytes, strnlen(bytes, 64));
        };
        source.netModel = text(192);
        source.netSerial = text(64);
        void* camera = frame_.Camera();
        // The camera handle is captured by value, so the callback does not depend on this
        // function's locals. It answers false when the handle or the library entry is null or the
        // call fails, and value counts only when it answers true.
        source.netPara = [camera](uint32_t para, int32_t* value) {
            return camera && g_orielnam.get_Para && g_orielnam.get_Para(camera, para, value) >= 0;
        };
    }
    return source;
}

bool LiveCapture::CanGrab() const {
    return frame_.CaptureHandle() && framehub_can_grab(frame_.CaptureHandle(), 0);
}

// Uses the capture format set in the library and allows cropping to the selection, whereas the
// save commands grab format 0 with cropping off. The image goes to a new window through the
// environment's hook; without a hook it is dropped.
void LiveCapture::CaptureImage() {
    CaptureMetadata metadata;
    DibBuffer dib = GrabFrame(false, framehub_get_capture(frame_.CaptureHandle()), &metadata, true);
    if (!dib) return;
    auto& open = GetViewEnvironment().openNewImage;
    if (open) open(std::move(dib));
}

// path is an output: it receives the generated name, goes through AskQuickSaveName and can be set
// even when the result is false. plainFrame also asks GrabFrame for a still.
bool LiveCapture::QuickSaveLiveFrame(std::string& path, bool plainFrame) {
    CaptureMetadata metadata;
    DibBuffer dib = GrabFrame(plainFrame, 0, &metadata, false);
    if (!dib) return false;
    const FileContext& ctx = frame_.View()->Document().Context();
    const NamingSettings naming = QuickSaveNaming(ctx);
    ImageFileInfo info;
    CopyMetadataToSaveInfoFull(info, &metadata);
    info.Set<int32_t>(ImageFileInfo::kReservedFlag, 1);
    CaptureNameRequest request;
    request.folder = naming.folder;
    // The depth is read from the grabbed pixels, so the name request matches the image actually
    // held.
    request.deep = IsDeepRgbDib(dib.get());
    path = MakeCaptureFilePath(naming, request, &info);
    // An empty path means that no file name could be made, which is reported here, before the user
    // is asked anything.
    if (path.empty()) {
        ctx.ui.ShowWarning(FileText("ids_savefilefail3"));
        return false;
    }
    if (!AskQuickSaveName(ctx, path)) return false;
    const int code = SaveImageFile(ctx, path, dib.get(), info, true, true, false, plainFrame);
    // The saver returns a set of bits; success here depends on the image bit alone, whatever the
    // others say.
    return (code & kSaveImage) != 0;
}

bool LiveCapture::SaveLiveFrameAs(bool plainFrame) {
    CaptureMetadata metadata;
    DibBuffer dib = GrabFrame(false, 0, &metadata, false);
    if (!dib) return false;
    return frame_.View()->Document().SaveImageAs(dib.get(), 0, false, plainFrame, &metadata);
}

// Gates only the start of a recording: it needs a live camera whose preview is running. Stopping
// does not ask it.
bool LiveCapture::RecordingAllowed() const {
    FramehubHandle handle = frame_.CaptureHandle();
    return handle && frame_.Kind() == LiveCamera && framehub_fpreviewing(handle);
}

// Reads the state back from the library instead of taking it as an argument, so the pane shows
// what really happened, including a start that failed.
void LiveCapture::SetRunModeRecording() {
    const bool recording = framehub_frecording(frame_.CaptureHandle());
    if (g_mainFrame && g_mainFrame->cameraPane())
        g_mainFrame->cameraPane()->SetRunMode(recording, kRunModeRecording);
}

// One command both starts and stops. A running recording is stopped without further conditions; a
// new one also needs RecordingAllowed() and no running time-lapse.
void LiveCapture::ToggleVideoRecording() {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle) return;
    if (framehub_frecording(handle)) {
        framehub_stop_record(handle);
    } else if (RecordingAllowed() && !timeLapse_) {
        const SettingsStore& settings = frame_.View()->Document().Context().settings;
        RecordNaming naming;
        naming.folder = LiveRecordFolder(settings, state_.astronomy(), state_.target);
        naming.title = settings.GetString("Record", "Title", "");
        const int style = settings.GetInt("Record", "Format", 4);
        // A style outside 0 to 6 falls back to 4 instead of the nearest bound, so 7 becomes 4 and
        // not 6. The limits below are clamped: a LimitTime of 0 becomes 1.
        naming.nameStyle = style < 0 || style > 6 ? 4 : style;
        naming.container = settings.GetInt("Record", "Ext", 0);
        naming.limitTimeOn = settings.GetInt("Record", "bLimitTime", 0) != 0;
        naming.limitFrameOn = settings.GetInt("Record", "bLimitFrame", 0) != 0;
        naming.limitTime = uint32_t(std::clamp(settings.GetInt("Record", "LimitTime", 60), 1, 36000));
        naming.limitFrame = uint32_t(std::clamp(settings.GetInt("Record", "LimitFrame", 1000), 1, 1000000));
        naming.showRename = settings.GetInt("Record", "ShowRenameDlg", 0) != 0;
        // Static, so the counter keeps its value between recordings and is shared by all video
        // windows.
        static uint32_t recordCounter = 0;
        const auto target =
            MakeRecordFileName(naming, recordCounter, nullptr,
                               [this](const std::string& name) { return AskRecordName(&frame_, name); });
        // Without a target no recording was started, so the run mode needs no update.
        if (!target) return;
        // Stored before the start, because RecordStatus takes the folder for the free space from
        // it and OnRecordEnded names it when the recording failed.
        recordPath_ = target->path;
        if (framehub_record_astro(handle, Utf8ToUtf16(target->path).c_str(), target->timeLimit,
                                  target->frameLimit) < 0) {
            // Nothing was recorded: the file that could not be made is named.
            char text[1024];
            std::snprintf(text, sizeof text, LiveText("ids_savefilefail2").c_str(), target->path.c_str());
            frame_.View()->Document().Context().ui.ShowWarning(text);
        }
    }
    // Reached after a stop, a start and a failed start alike, as the state is read afresh.
    SetRunModeRecording();
}

// Runs when the view reports the end of a recording, which need not come from the command. The run
// mode is brought up to date before the warning is shown.
void LiveCapture::OnRecordEnded() {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle) return;
    SetRunModeRecording();
    if (framehub_record_failed(handle)) {
        char text[1024];
        std::snprintf(text, sizeof text, LiveText("ids_savefilefail2").c_str(), recordPath_.c_str());
        frame_.View()->Document().Context().ui.ShowWarning(text);
    }
}

// Returns an empty text when nothing is being recorded, which OnStatusTimer takes as "leave the
// status bar alone".
std::string LiveCapture::RecordStatus() const {
    FramehubHandle handle = frame_.CaptureHandle();
    if (!handle || !framehub_frecording(handle)) return {};
    const uint64_t now = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
    const uint64_t start = framehub_get_capstarttime(handle);
    // The test keeps the unsigned difference from wrapping when the start is not yet past. With
    // start 10000 and now 13999 the 3999 ms give 3 whole seconds.
    const uint32_t elapsed = uint32_t(now > start ? (now - start) / 1000 : 0);
    const RecordStatusLabels labels{LiveText("ids_record"), LiveText("ids_time"), LiveText("ids_frame"),
                                    LiveText("ids_file"), LiveText("ids_free")};
    return RecordStatusText(labels, elapsed, framehub_get_timelimit(handle), framehub_get_framecount(handle),
                            framehub_get_framelimit(handle), double(framehub_filesize(handle)) / 1024.0,
                            LiveFreeGigabytes(std::filesystem::path(recordPath_).parent_path().string()));
}

void LiveCapture::ShowStatus(const std::string& text) {
    // The MDI parent is reached as a plain wxFrame; without one, or without a status bar, the text
    // is dropped.
    auto* main = dynamic_cast<wxFrame*>(frame_.GetMDIParent());
    if (main && main->GetStatusBar()) main->SetStatusText(wxString::FromUTF8(text));
}

void LiveCapture::ToggleTimeLapse() {
    if (timeLapse_) {
        StopTimeLapse();
        return;
    }
    // The start conditions are tested only after the stop branch, so a running series can be ended
    // even when no frame can be grabbed.
    if (!state_.astronomy() || !CanGrab()) return;
    const SettingsStore& settings = frame_.View()->Document().Context().settings;
    // The interval is in seconds. Its upper bound of 86400 gives 86400000 ms for the timer, which
    // still fits an int.
    const int interval = std::clamp(settings.GetInt("Autoastro", "AutoastroInteval", 6), 1, 86400);
    const bool limit = settings.GetInt("Autoastro", "bAutoastroTimes", 1) != 0;
    const int count = std::clamp(settings.GetInt("Autoastro", "AutoastroTimes", 100), 1, 99999);
    std::string folder = settings.GetString("Autoastro", "Path", "");
    if (folder.empty()) folder = QuickSaveFolder(settings);
    folder = AppendAstronomySubfolder(folder, std::clamp(settings.GetInt("Autoastro", "Subdir", 6), 0, 7),
                                      state_.target, CaptureLocalDate());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    imageFolder_ = folder;
    // The largest int stands for "no limit"; TimeLapseStatus tests for the same value to leave out
    // the total.
    totalImages_ = limit ? count : 2147483647;
    remaining_ = totalImages_;
    discarded_ = 0;
    timeLapse_ = true;
    // The timer fires first after a full interval, so no picture is taken at the moment of the
    // command.
    timeLapseTimer_.Start(interval * 1000);
    if (g_mainFrame && g_mainFrame->cameraPane()) g_mainFrame->cameraPane()->SetRunMode(true, 0x8);
}

// The timer is stopped before the flag is tested, so the call may be repeated or made with no
// series running, as the destructor does. The pane is told only when a series really ends.
void LiveCapture::StopTimeLapse() {
    timeLapseTimer_.Stop();
    if (!timeLapse_) return;
    timeLapse_ = false;
    if (g_mainFrame && g_mainFrame->cameraPane()) g_mainFrame->cameraPane()->SetRunMode(false, 0x8);
}

// Takes one picture of the series: count down, check memory, grab, name and hand the job to the
// workers, which write the file. A tick that arrives after the stop is ignored.
void LiveCapture::AutoCaptureTick() {
    if (!timeLapse_) return;
    // The count drops before the grab, so a discarded tick uses up its turn as well. In a series
    // of 100 the last turn leaves 0 and normally ends the series at the bottom of this function.
    // If that turn is discarded, the next tick brings the count to -1 and ends it here.
    if (--remaining_ < 0) {
        StopTimeLapse();
        return;
    }
    CaptureWorkers& workers = ProgramCaptureWorkers();
    // When memory is short the picture is skipped and counted, and the series goes on with the
    // next tick.
    if (!workers.HasMemoryForCapture()) {
        ++discarded_;
        return;
    }
    CaptureJob job;
    job.dib =
        framehub_can_grab(frame_.CaptureHandle(), 0) ? GrabFrame(false, 0, &job.metadata, false) : nullptr;
    if (!job.dib) {
        // A frame that cannot be grabbed ends the series with a notice.
        StopTimeLapse();
        // The series has already been stopped, so no further tick can bring up the same warning
        // again.
        frame_.View()->Document().Context().ui.ShowWarning(LiveText("ids_videoautofail"));
        return;
    }
    const FileContext& ctx = frame_.View()->Document().Context();
    NamingSettings naming = QuickSaveNaming(ctx);
    // The folder was fixed when the series started, so a change of date, target or settings during
    // the series does not split it over several folders.
    naming.folder = imageFolder_;
    CaptureNameRequest request;
    request.folder = imageFolder_;
    request.locked = true;
    job.path = MakeCaptureFilePath(naming, request, &job.saveInfo);
    // The settings are copied into the job, so it carries the values in force when the picture was
    // taken.
    job.astronomy = ctx.astronomy;
    job.fitsStretch = ctx.settings.GetInt("Settings", "FitsStretch", 1) != 0;
    job.timestampFile = ctx.settings.GetInt("Timestamp", "Txt", 0) != 0;
    // With time stamps switched off, the job carries 0 as its frame time.
    if (!ctx.timestampEnabled) job.saveInfo.Set<uint64_t>(picrec::kFrameTimeStamp, 0);
    // The job is moved into the queue and must not be used after this line.
    if (!job.path.empty()) workers.QueueCaptureForSaving(std::move(job));
    // Ends the series right after the last picture instead of one interval later.
    if (remaining_ == 0) StopTimeLapse();
}

std::string LiveCapture::TimeLapseStatus() const {
    if (!timeLapse_) return {};
    char text[256];
    // Counts turns used, discarded ones included: with a total of 100 and 97 remaining it is 3.
    // The max keeps a count of -1 from showing 101 of 100.
    const int taken = totalImages_ - std::max(remaining_, 0);
    if (totalImages_ == 2147483647)
        std::snprintf(text, sizeof text, "%s: %d; %s: %d", LiveText("ids_autocapture").c_str(), taken,
                      LiveText("ids_discard").c_str(), discarded_);
    else
        std::snprintf(text, sizeof text, "%s: %d/%d; %s: %d", LiveText("ids_autocapture").c_str(), taken,
                      totalImages_, LiveText("ids_discard").c_str(), discarded_);
    std::string status = text;
    // The backlog is added only while files wait to be written, so the text grows when saving
    // falls behind.
    if (const size_t queued = ProgramCaptureWorkers().Queued())
        status += "; " + LiveText("ids_bgfile") + ": " + std::to_string(queued);
    return status;
}

void LiveCapture::OnStatusTimer(wxTimerEvent&) {
    // A time-lapse takes precedence over the recording text. When neither runs, the status bar
    // keeps what it shows, such as the path of a quick save.
    if (timeLapse_) {
        ShowStatus(TimeLapseStatus());
        return;
    }
    const std::string status = RecordStatus();
    if (!status.empty()) ShowStatus(status);
}

void LiveCapture::OnViewMessage(FrameMessageEvent& event) {
    // Skipped first, so the view's other handlers get the message too, whatever this one does with
    // it.
    event.Skip();
    if (event.Message() == kMsgRecordState && event.WParam() == 1) OnRecordEnded();
}

void LiveCapture::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kCaptureImage:
            CaptureImage();
            break;
        case kRecord:
            ToggleVideoRecording();
            break;
        case kTimeLapse:
            ToggleTimeLapse();
            break;
        case kLiveSave:
        // Both save commands ask for a name, since a live frame has no file of its own to write
        // back to.
        case kLiveSaveAs:
            SaveLiveFrameAs(false);
            break;
        case kLiveQuickSave: {
            std::string path;
            // The path is shown only after a successful save; a cancelled or failed one leaves the
            // status bar as it was.
            if (QuickSaveLiveFrame(path, false)) ShowStatus(LiveText("ids_quicksave") + ": " + path);
            break;
        }
        default:
            event.Skip();
            break;
    }
}

void LiveCapture::OnUpdate(wxUpdateUIEvent& event) {
    if (event.GetId() == kRecord) {
        const bool recording = frame_.CaptureHandle() && framehub_frecording(frame_.CaptureHandle());
        // A running recording keeps the command enabled so that it can be stopped; the other half
        // repeats the conditions for a start in ToggleVideoRecording.
        event.Enable(recording || (RecordingAllowed() && !timeLapse_));
        return;
    }
    if (event.GetId() == kTimeLapse) {
        // Microscope mode sets a time-lapse up in its wizard, which this program does not offer yet.
        const bool recording = frame_.CaptureHandle() && framehub_frecording(frame_.CaptureHandle());
        // Likewise a running series can be stopped at any time, while a new one is not offered
        // during a recording.
        event.Enable(timeLapse_ || (state_.astronomy() && CanGrab() && !recording));
        return;
    }
    // Capture, both saves and quick save share this rule: they need a frame that can be grabbed
    // now.
    event.Enable(CanGrab());
}
