// LiveFrames - device commands, live frame creation, open failures and device-change re-enumeration.
#include "app/live/LiveFrames.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdio>

#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/SystemErrorMessage.h"
#include "camera/AeOptionDlg.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
#include "camera/LiveAreaState.h"
#include "camera/RoiGroup.h"
#include "camera/optics/FilterWheelGroup.h"
#include "camera/optics/FocusStartLink.h"
#include "camera/optics/NoseGroup.h"
#include "camera/picture/BinningGroups.h"
#include "camera/picture/FlipGroup.h"
#include "camera/picture/RotateGroup.h"
#include "camera/readout/CodecGroup.h"
#include "capture/CameraKind.h"
#include "commands/CommandNames.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Opens live frames for devices, video files and addresses, and keeps the device table up to date.
// A device command or open request becomes a posted record, OnLiveRecord creates the frame for it,
// and a second posted record makes that frame open its source. Device changes start timers whose
// ticks post a message to the main window, and that message has the devices listed again. The
// constructor also sets the links by which the camera pane's groups reach the active live frame;
// the destructor clears the links it names before it stops the timers and unbinds the handlers.
constexpr int kLiveRulerDips = 20;

// The system's own description of a failure result: Linux has no table for the Win32 codes, so only
// the result code itself and the key text are shown.
std::string LiveSystemErrorText(int32_t) {
    return {};
}

}  // namespace

// Picks a text key from the result code and puts text, code and name on separate lines. A busy
// device, 0x800700AA, gives the ids_ebusy text, then 0x800700aa, then the name. A file has a key
// for any code, while a device code not listed here has none; with no system text either, the
// result is empty and ReportOpenFailure shows nothing.
std::string OpenFailureText(int32_t result, bool file, const std::string& name) {
    // The codes compared below have their top bit set and are negative as int32_t, so they are
    // compared unsigned.
    const uint32_t h = static_cast<uint32_t>(result);
    const char* key = nullptr;
    if (file) {
        if (h == 0x80040216)
            key = "ids_filenofound";
        else if (h == 0x8004022F || h == 0x80040240 || h == 0x80040265)
            key = "ids_videofileformat";
        else
            key = "ids_videofilestartfail";
    } else if (h == 0x80070017) {
        key = "ids_ecrc";
    } else if (h == 0x800700AA) {
        key = "ids_ebusy";
    } else if (h == 0x80072743) {
        key = "ids_unreach";
    }
    // A file and the unreachable code get the key's text alone, never the system's description.
    const std::string system = !file && h != 0x80072743 ? LiveSystemErrorText(result) : std::string();
    const std::string text = key ? lingo_string_utf8(key) : std::string();
    char code[16];
    std::snprintf(code, sizeof code, "0x%08x", h);
    if (!system.empty() && !text.empty()) return system + text + "\n" + code + "\n" + name;
    // Reached when at most one of the two texts exists; that one is used.
    if (!system.empty() || !text.empty()) return (text.empty() ? system : text) + "\n" + code + "\n" + name;
    return {};
}

LiveFrames::LiveFrames(wxMDIParentFrame& main, AppState& state, CCameraPane* pane)
    : main_(main), state_(state), pane_(pane) {
    // ReportOpenFailure tests this before it calls it, so it may be left empty or replaced by
    // another way of telling the user.
    warn = [this](const std::string& text) {
        wxMessageBox(wxString::FromUTF8(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                     wxOK | wxICON_WARNING, &main_);
    };
    // The ids run on from kFirstTimer in the order of the array. StartTimers and OnTimer subtract
    // kFirstTimer to get back to the index, so ids and array have to stay in step.
    for (size_t i = 0; i < timers_.size(); ++i)
        timers_[i] = std::make_unique<wxTimer>(&main_, DeviceChangeTimers::kFirstTimer + static_cast<int>(i));
    main_.Bind(wxEVT_MENU, &LiveFrames::OnDeviceCommand, this, kCmdFirstDevice, kCmdLastDevice);
    main_.Bind(EVT_LIVE_RECORD, &LiveFrames::OnLiveRecord, this);
    BindOpenVideo();
    BindOpenUrl();
    BindOpenBroadcast();
    BindFolderCommands();
    BindHotKeys();
    main_.Bind(EVT_FRAME_MESSAGE, &LiveFrames::OnFrameMessage, this);
    main_.Bind(wxEVT_TIMER, &LiveFrames::OnTimer, this, DeviceChangeTimers::kFirstTimer,
               DeviceChangeTimers::kArrivalTimer);
    framehub_put_post(&PostEngineMessage);
    if (pane_)
        pane_->SetNetworkDeviceReader([](void* camera, NetCameraInfo* out) {
            // A library entry that is not bound counts as a failed read.
            return g_orielnam.get_Device && g_orielnam.get_Device(out, camera) != nullptr;
        });
    // The library is bound after the frame is built: its entries are looked up at each call.
    if (pane_)
        pane_->SetNetworkParaCalls(
            {[](void* camera, uint32_t para, int32_t* value) {
                 // An entry that is missing at the time of the call gives -1, the same negative
                 // sign callers of this library test for on failure.
                 return g_orielnam.get_Para ? g_orielnam.get_Para(camera, para, value) : -1;
             },
             [](void* camera, uint32_t para, int32_t value) {
                 return g_orielnam.put_Para ? g_orielnam.put_Para(camera, para, value) : -1;
             },
             [](void* camera, int32_t* width, int32_t* height) {
                 return g_orielnam.get_Size ? g_orielnam.get_Size(camera, width, height) : -1;
             },
             [](void* camera, int32_t* width, int32_t* height) {
                 return g_orielnam.get_CapSize ? g_orielnam.get_CapSize(camera, width, height) : -1;
             },
             [](void* camera, uint32_t index, int32_t* width, int32_t* height) {
                 return g_orielnam.get_Size_ById ? g_orielnam.get_Size_ById(camera, index, width, height)
                                                 : -1;
             },
             [](const void* device, int32_t* codes) {
                 // Gives 0 rather than -1 when the entry is missing, unlike its neighbours.
                 return g_orielnam.get_Codec ? g_orielnam.get_Codec(device, codes) : 0;
             },
             [](void* camera, int32_t* value) {
                 return g_orielnam.get_Chrome ? g_orielnam.get_Chrome(camera, value) : -1;
             },
             [](void* camera, int32_t value) {
                 return g_orielnam.put_Chrome ? g_orielnam.put_Chrome(camera, value) : -1;
             }});
    // The network address of a GigE camera goes through the driver's own entry points.
    if (pane_)
        pane_->SetGigeCalls({[](ICam* camera, const char* key, int32_t length, void* record) {
                                 // The driver's entry is tested at each call as well; without it
                                 // the pane gets -1.
                                 return g_zenvoycam.DllGigeReadId
                                            ? g_zenvoycam.DllGigeReadId(camera, key, length, record)
                                            : -1;
                             },
                             [](ICam* camera, const char* key, int32_t length, void* record) {
                                 return g_zenvoycam.DllGigeWriteId
                                            ? g_zenvoycam.DllGigeWriteId(camera, key, length, record)
                                            : -1;
                             }});
    // The filter wheel is listed and opened through the driver's entry points, like a camera.
    SetWheelDriverCalls({g_zenvoycam.EnumV2, g_zenvoycam.Open,
                         [](wxWindow* parent, int32_t code) { ShowSystemErrorMessage(parent, code); }});
    // The preferences ask the pane to store and rebuild at the next attachment after its groups changed.
    if (pane_)
        pane_->Bind(EVT_FRAME_MESSAGE, [pane = pane_](FrameMessageEvent& event) {
            // Other messages are skipped so that the pane's remaining handlers still get them.
            if (event.Message() == kMsgRebuildAtNextAttach)
                pane->RequestRebuild();
            else
                event.Skip();
        });
    SetDefaultAeMaxGain(state.defaultAutoExposureTarget);
    // The pane's capture group reaches the live frame of the open camera, whichever window is active.
    SetCaptureGroupLink({[](uint32_t index, bool still) {
                             if (CVideoFrame* live = ActiveVideoFrame())
                                 SendFrameMessage(live, kMsgResolutionChanged, index, still ? 1 : 0);
                         },
                         [](int command) {
                             if (CVideoFrame* live = ActiveVideoFrame()) {
                                 // Runs the command as if it had been chosen in the live frame,
                                 // even when another window is active. It is handled before this
                                 // call returns, so the event can live on the stack.
                                 wxCommandEvent event(wxEVT_MENU, command);
                                 event.SetEventObject(live);
                                 live->ProcessWindowEvent(event);
                             }
                         },
                         [](int format) {
                             if (CVideoFrame* live = ActiveVideoFrame())
                                 framehub_put_capture(live->CaptureHandle(), format);
                         },
                         [](int mode, int state) {
                             if (CVideoFrame* live = ActiveVideoFrame())
                                 framehub_put_trigger(live->CaptureHandle(), mode, state);
                         },
                         [] {
                             CVideoFrame* live = ActiveVideoFrame();
                             // Without a live frame the answer is that nothing records.
                             return live && framehub_frecording(live->CaptureHandle());
                         },
                         [](int which) {
                             if (CVideoFrame* live = ActiveVideoFrame())
                                 PostFrameMessage(live, kMsgFlipChanged, which, 0);
                         }});
    ConnectRoiGroupToLiveFrames();
    ConnectCountdownToLiveFrames();
    ConnectLiveAreaStateToLiveFrames(main_);
    SetLiveRotationLink([](int degrees, bool force) {
        if (CVideoFrame* live = ActiveVideoFrame()) live->SetLiveRotation(degrees, force);
    });
    // The two binnings take different ways: hardware binning is posted to the frame as a message,
    // digital binning is a direct call.
    SetLiveBinningLink({[](int x, int y) {
                            if (CVideoFrame* live = ActiveVideoFrame())
                                PostFrameMessage(live, kMsgHardwareBinChanged, x, y);
                        },
                        [](int value, bool force) {
                            if (CVideoFrame* live = ActiveVideoFrame()) live->SetLiveDigitalBin(value, force);
                        }});
    SetVideoCodecLink([](int codec) {
        if (CVideoFrame* live = ActiveVideoFrame()) live->SetActiveVideoCodec(codec);
    });
    SetAutoFocusStartedLink(NotifyAutoFocusStarted);
    // Made last, because its callbacks use the timers, the counters and the pane, which have to be
    // ready by then.
    monitor_ =
        std::make_unique<DeviceChangeMonitor>([this] { OnDeviceArrival(); }, [this] { OnDeviceRemoval(); });
}

LiveFrames::~LiveFrames() {
    // Empty links go in first, so that the pane's groups no longer reach a live frame while the
    // rest is taken down.
    SetCaptureGroupLink({});
    SetRoiGroupLink({});
    SetLiveAreaStateLink({});
    SetLiveRotationLink({});
    SetLiveBinningLink({});
    SetVideoCodecLink({});
    SetAutoFocusStartedLink({});
    // Has to go before the timers are stopped: a device change reported in between would start
    // them again.
    monitor_.reset();
    for (auto& timer : timers_)
        timer->Stop();
    // The arguments repeat those of the Bind calls, since an Unbind that differs finds nothing. A
    // handler left bound would be called on a destroyed object, as the main window may live on.
    main_.Unbind(wxEVT_MENU, &LiveFrames::OnDeviceCommand, this, kCmdFirstDevice, kCmdLastDevice);
    main_.Unbind(EVT_LIVE_RECORD, &LiveFrames::OnLiveRecord, this);
    main_.Unbind(EVT_FRAME_MESSAGE, &LiveFrames::OnFrameMessage, this);
    main_.Unbind(wxEVT_TIMER, &LiveFrames::OnTimer, this, DeviceChangeTimers::kFirstTimer,
                 DeviceChangeTimers::kArrivalTimer);
}

void LiveFrames::OnDeviceCommand(wxCommandEvent& event) {
    // With a live frame open no second one is started. A source of kind 1 to 3 has its frame
    // brought to the front; for other kinds the command does nothing.
    if (CVideoFrame* active = ActiveVideoFrame()) {
        const int kind = active->Source().kind;
        if (kind >= 1 && kind <= 3) ActivateChildFrame(active);
        return;
    }
    // The distance from the first device command is the index in the table, so kCmdFirstDevice + 2
    // opens the third device. The range of ids may be longer than the table, hence the check
    // below.
    const size_t index = static_cast<size_t>(event.GetId() - kCmdFirstDevice);
    if (index >= state_.devices.size()) return;
    const DeviceTableEntry& device = state_.devices[index];
    // A network camera marked "(!)" in its name is listed but not opened.
    if (device.kind == CameraNetwork && device.name.find("(!)") != std::string::npos) return;
    LiveSourceDescriptor request;
    request.id = Utf8ToUtf16(device.id);
    request.name = Utf8ToUtf16(device.name);
    request.kind = device.kind;
    request.model = device.model;
    request.family = device.family;
    // Posted, so this handler ends before the frame is made. The request holds its own copies of
    // the strings and does not depend on the table staying as it is.
    PostLiveRecord(&main_, kMsgOpenDeviceRequest, std::move(request));
}

// Returns null when the frame could not be made, which callers have to check before posting to it.
CVideoFrame* LiveFrames::CreateVideoFrame(ViewKind kind) {
    const int dpi = main_.GetDPI().y > 0 ? main_.GetDPI().y : 96;
    // Scales the ruler from 96 dpi: 20 becomes 30 pixels at 144 dpi. An unknown dpi counts as 96.
    const int thickness = kLiveRulerDips * dpi / 96;
    wxMDIChildFrame* made = CreateChildFrame(
        main_,
        [&]() -> wxMDIChildFrame* {
            auto* frame = new CVideoFrame(kind, state_, thickness, thickness);
            if (!frame->Create(&main_, wxString())) {
                // The window is given up by Destroy rather than delete, as wxWidgets asks for
                // frames, and the null tells CreateChildFrame that there is none.
                frame->Destroy();
                return nullptr;
            }
            frame->Show();
            return frame;
        },
        kMsgLiveStatusLayout);
    // The cast holds because the function passed in makes nothing but a CVideoFrame.
    return static_cast<CVideoFrame*>(made);
}

void LiveFrames::OnLiveRecord(LiveRecordEvent& event) {
    switch (event.Message()) {
        case kMsgOpenDeviceRequest: {
            // A device needs both an id and a name; the request is dropped before any frame is
            // created.
            if (event.Source().id.empty() || event.Source().name.empty()) return;
            CVideoFrame* frame = CreateVideoFrame(LiveCamera);
            // Posted rather than called, so the source is opened after the new frame has been
            // built and shown.
            if (frame) PostLiveRecord(frame, kMsgOpenDevice, event.Source());
            break;
        }
        case kMsgOpenVideoRequest: {
            // Only one live source at a time.
            if (ActiveVideoFrame() || event.Source().id.empty()) return;
            LiveSourceDescriptor source = event.Source();
            // Whatever is not a video file is taken as an address, so a request of any other kind
            // cannot open a device this way.
            source.kind = source.kind == CameraVideoFile ? CameraVideoFile : CameraUrl;
            // The id doubles as the name, which is what a failure message shows on its last line.
            source.name = source.id;
            source.model = 0;
            CVideoFrame* frame = CreateVideoFrame(source.kind == CameraVideoFile ? Playback : LiveCamera);
            if (frame) PostLiveRecord(frame, kMsgOpenFileOrUrl, std::move(source));
            break;
        }
        case kMsgOpenFailed:
            ReportOpenFailure(event);
            break;
        default:
            event.Skip();
            break;
    }
}

void LiveFrames::ReportOpenFailure(const LiveRecordEvent& event) {
    // The frame goes first, whatever the reason, so a cancelled opening leaves no empty frame
    // behind. Close(true) does not let the frame refuse.
    if (CVideoFrame* active = ActiveVideoFrame()) active->Close(true);
    // The user gave up on the opening: nothing to tell.
    if (event.result == kLiveOpenCancelled) return;
    const std::string text = OpenFailureText(event.result, event.Source().kind == CameraVideoFile,
                                             Utf16ToUtf8(event.Source().name));
    if (!text.empty() && warn) warn(text);
}

void LiveFrames::OnFrameMessage(FrameMessageEvent& event) {
    // The number of the first timer also serves as the message that OnTimer posts; other messages
    // go on to further handlers.
    if (event.Message() != DeviceChangeTimers::kFirstTimer) {
        event.Skip();
        return;
    }
    const bool changed = EnumerateCaptureDevices();
    // Posted after an unchanged listing too; the last argument, 1 or 0, says whether the table
    // changed.
    PostFrameMessage(&main_, kMsgDeviceListChanged, 0, changed ? 1 : 0);
}

bool LiveFrames::EnumerateCaptureDevices() {
    std::vector<DeviceTableEntry> devices;
    FramehubDevice* list = framehub_enum_device();
    // The list ends at the entry without an id, and a null list gives no devices. A missing name
    // becomes an empty string.
    for (FramehubDevice* d = list; d && d->id; ++d)
        devices.push_back({Utf16ToUtf8(d->id), d->name ? Utf16ToUtf8(d->name) : std::string(), d->kind,
                           d->model, d->family});
    // Comes after the loop because the entries point into the list; by now the table holds its own
    // copies.
    framehub_free_dsvi(list);
    // Equal lists leave the table untouched. A different order counts as a change, which matters
    // because OnDeviceCommand finds devices by their index.
    if (devices == state_.devices) return false;
    state_.devices = std::move(devices);
    return true;
}

void LiveFrames::StartTimers(const std::vector<DeviceChangeTimers::Start>& starts) {
    // Starting a timer that already runs begins its interval anew, so a burst of device changes
    // does not pile up timers.
    for (const auto& start : starts)
        timers_[static_cast<size_t>(start.timer - DeviceChangeTimers::kFirstTimer)]->Start(
            start.milliseconds);
}

void LiveFrames::OnDeviceArrival() {
    StartTimers(counters_.OnArrival());
    // A nosepiece's adapter may be back: its closed port is opened again without a word.
    if (CCameraNoseDlg* nose = pane_ ? pane_->NoseGroup() : nullptr) nose->OnDeviceArrival();
}

void LiveFrames::OnDeviceRemoval() {
    StartTimers(counters_.OnRemoval());
}

void LiveFrames::OnTimer(wxTimerEvent& event) {
    const int id = event.GetId();
    // Posted before the counter is asked, so the last tick also has the devices listed. The
    // listing itself runs later, in OnFrameMessage.
    PostFrameMessage(&main_, DeviceChangeTimers::kFirstTimer, id, 0);
    // The timers repeat on their own; a true answer from the counter is what ends one.
    if (counters_.OnTick(id)) timers_[static_cast<size_t>(id - DeviceChangeTimers::kFirstTimer)]->Stop();
}
