// CompositeCommand.cpp - collecting the composite's sources and showing its result in an image window.
#include "app/CompositeCommand.h"

#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/DyeingCommand.h"
#include "app/Profile.h"
#include "app/images/ImageFrames.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/ExposureScale.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "imaging/multi/composite/DyeList.h"
#include "imaging/multi/composite/DyeListDlg.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/lingo/Lingo.h"
#include "view/DibDragSource.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// Opens the colour composite window over open still images or over a live camera's frames, and
// shows its results in one image window that is reused while it fits. The menu command and the
// view environment's callbacks both end in OpenStillComposite or OpenLiveComposite, which fill the
// shared CompositeWindows record and hand the dialog callbacks for results, exposure, dyes and
// presets. The record allows one composite at a time: its weak dialog reference is tested before a
// new one opens. When the live capture closes, a callback destroys the composite that hooks into
// it.
constexpr const char* kPresetSection = "ColorComposite";
constexpr const char* kPresetValue = "save";
constexpr const char* kExposureGainValue = "expo";
constexpr int kDriverCameraKind = 1;
// Negative as an int32_t, so it fails the same sign test as an error returned by the camera calls.
constexpr int32_t kCameraUnexpected = static_cast<int32_t>(0x8000FFFF);

// The composite window and the image window that shows its result, while they exist.
struct CompositeWindows {
    // Turns null by itself when the dialog is destroyed, so no code here has to clear it.
    wxWeakRef<CDialogColorComposite> dialog;
    // A plain pointer that may outlast its view: OutputAlive must confirm it before it is used.
    // Null makes the next result open a new window.
    CScopeView* output = nullptr;
    // Each channel's view with the image block it had when the composite opened. The list stays
    // filled after the dialog closes, so it means something only together with a non-null dialog.
    std::vector<std::pair<CScopeView*, const uint8_t*>> sources;
    // The live frame the live composite captures from, while it does.
    CVideoFrame* live = nullptr;
};

CompositeWindows& Windows() {
    static CompositeWindows windows;
    return windows;
}

CScopeView* ActiveStillView(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    wxMDIChildFrame* child = parent ? parent->GetActiveChild() : nullptr;
    // Views are matched by their parent frame, so an active child that is live or has no image
    // yields null.
    for (CScopeView* view : ScopeViewList())
        if (child && view->GetParent() == child && !view->IsLive() && view->HasImage()) return view;
    return nullptr;
}

// The active child when it is a live frame with an open capture.
CVideoFrame* ActiveLiveFrame(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    auto* live = dynamic_cast<CVideoFrame*>(parent ? parent->GetActiveChild() : nullptr);
    return live && live->CaptureHandle() ? live : nullptr;
}

// The live frame has one frame hook: the live composite takes it while no other live tool holds it; a
// tinted video gives it up. Either needs a video source.
bool CanComposeLive(CVideoFrame& live) {
    if (!framehub_fsource(live.CaptureHandle())) return false;
    return LiveDyeing(live) || !framehub_frame_pre_held(live.CaptureHandle());
}

// Compares the pointer with the open views and never dereferences it, so it may be called with a
// view that is already gone.
bool OutputAlive(CScopeView* view) {
    const auto& views = ScopeViewList();
    return view && std::find(views.begin(), views.end(), view) != views.end();
}

std::string DefaultDyeFile() {
    return DefaultDyeListPath(ProgramFolder(), ProgramBaseName());
}

bool SourcesAlive() {
    return std::all_of(Windows().sources.begin(), Windows().sources.end(), [](const auto& source) {
        // The view is checked before its image is read; the other way round would touch a closed
        // view. An image replaced by another block also counts as gone, because the composite was
        // given the old pointer.
        return OutputAlive(source.first) && source.first->Image() == source.second;
    });
}

void ShowComposite(ImageFrames& frames, const uint8_t* result, double resolution) {
    // A reference, so that assigning the new window below updates the shared record.
    CScopeView*& output = Windows().output;
    const size_t size = DibBlockSize(*DibHeader(result));
    // The whole block, header and pixels, is overwritten in place, which needs equal block sizes.
    // A closed window or another size falls through to a new window.
    if (OutputAlive(output) && DibBlockSize(*DibHeader(output->Image())) == size) {
        std::memcpy(output->Image(), result, size);
        // The pixels changed underneath the view, so what it cached for display no longer matches
        // them.
        output->InvalidateDisplayCache();
        output->Refresh();
        return;
    }
    // The result belongs to the caller, so the new window gets a malloc'd copy that it can own.
    DibBuffer copy(static_cast<uint8_t*>(std::malloc(size)));
    if (!copy) return;
    std::memcpy(copy.get(), result, size);
    output = frames.NewImageFrame(std::move(copy));
    if (!output) return;
    output->SetTitle(lingo_string_utf8("ids_comp"));
    // Zero or less means the resolution is unknown, and the window keeps its own.
    if (resolution > 0) output->SetResolution(resolution);
}

// The user's dye list, else the one that comes with the program; presets kept in the profile.
void PrepareComposite(CDialogColorComposite& dialog, Profile& profile, ImageFrames& frames) {
    // The first callback opens an image handed over by the dialog in a window of its own, separate
    // from the output window. The second forgets the output window, so the next result opens a new
    // one and the old picture stays as it is.
    dialog.SetItemTargets(
        [&frames](DibBuffer image, double resolution) {
            if (CScopeView* view = frames.NewImageFrame(std::move(image)); view && resolution > 0)
                view->SetResolution(resolution);
        },
        [] { Windows().output = nullptr; });
    dialog.SetDyes(CompositeDyes());
    dialog.SetPresetStore(
        {[&profile] {
             // Without a stored value the dialog gets an empty preset block.
             return profile.ReadBinary(kPresetSection, kPresetValue).value_or(std::vector<uint8_t>{});
         },
         [&profile](std::vector<uint8_t> bytes) {
             profile.WriteBinary(kPresetSection, kPresetValue, std::move(bytes));
         }});
}

// The engine's properties of auto exposure, exposure time and gain, by family (his gain comes through
// the device's amplifier interface). fbs and his count milliseconds.
struct EngineExposureProperties {
    // A bit mask, tested with & against the camera's family; the first row that matches decides.
    uint32_t family;
    int32_t (*get)(FramehubHandle, int32_t, int32_t*);
    int32_t autoExposure, time, gain;
    // Factor that brings the time property to microseconds.
    int32_t microsecondsPerUnit;
};
// Marks a row without a gain property; the gain is then read through the amplifier interface.
constexpr int32_t kNoProperty = -1;
constexpr int32_t kMicrosecondsPerMillisecond = 1000;
const EngineExposureProperties kEngineExposureProperties[] = {
    {kFamilyFbs, framehub_get_fbs, 7, 12, 14, kMicrosecondsPerMillisecond},
    {kFamilyHis, framehub_get_his, 19, 17, kNoProperty, kMicrosecondsPerMillisecond},
    {kFamilySam, framehub_get_sam, 7, 6, 5, 1},
};

int32_t ReadEngineExposureGain(FramehubHandle handle, uint32_t family, CompositeExposure& exposure) {
    for (const EngineExposureProperties& p : kEngineExposureProperties) {
        if (!(family & p.family)) continue;
        int32_t automatic = 0, time = 0, gain = 0;
        if (int32_t hr = p.get(handle, p.autoExposure, &automatic); hr < 0) return hr;
        exposure.autoExposure = automatic ? 1 : 0;
        // Time and gain keep the values the caller passed in, since automatic exposure sets them
        // itself.
        if (automatic) return 0;
        if (int32_t hr = p.get(handle, p.time, &time); hr < 0) return hr;
        // For example, a kFamilyFbs reading of 20 becomes 20 * 1000 = 20000 microseconds, while a
        // kFamilySam reading of 20000 is multiplied by 1 and stays.
        exposure.exposureTime = time * p.microsecondsPerUnit;
        if (p.gain != kNoProperty) {
            if (int32_t hr = p.get(handle, p.gain, &gain); hr < 0) return hr;
            exposure.gain = gain;
        } else if (auto* amp =
                       static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp))) {
            int32_t flags = 0;
            if (int32_t hr = amp->get_Gain(&gain, &flags); hr < 0) return hr;
            exposure.gain = gain;
        }
        return 0;
    }
    // No row matches this family, so the exposure cannot be read and the fields are untouched.
    return kCameraUnexpected;
}

// The camera's exposure time (microseconds) and gain unless automatic exposure is on, which keeps them.
int32_t ReadCameraExposureGain(CVideoFrame& frame, CCameraPane* pane, CompositeExposure& exposure) {
    // The family comes from the pane's state, so the pane must be showing this very capture;
    // another camera's family would select the wrong property numbers.
    if (frame.Source().kind == CameraEngine && pane && pane->State().captureHandle == frame.CaptureHandle())
        return ReadEngineExposureGain(frame.CaptureHandle(), pane->State().family, exposure);
    auto* camera = static_cast<ICam*>(frame.Camera());
    // The pointer is used as an ICam only after the kind has been checked here.
    if (frame.Source().kind != kDriverCameraKind || !camera) return kCameraUnexpected;
    int32_t automatic = 0;
    if (int32_t hr = camera->get_AutoExpoEnable(&automatic); hr < 0) return hr;
    exposure.autoExposure = automatic ? 1 : 0;
    if (automatic) return 0;
    uint32_t time = 0;
    uint16_t gain = 0;
    if (int32_t hr = camera->get_ExpoTime(&time); hr < 0) return hr;
    if (int32_t hr = camera->get_ExpoAGain(&gain); hr < 0) return hr;
    // Both values are stored after both reads succeed, so a failing gain read does not leave a new
    // time beside an old gain.
    exposure.exposureTime = int32_t(time);
    exposure.gain = gain;
    return 0;
}

// Puts a channel's exposure on the camera through the camera pane's group that shows it, so its controls
// follow; without such a group, on the driver camera itself.
void SetCameraExposure(CCameraPane* pane, ICam* camera, const CompositeExposure& exposure) {
    // A true result means the pane has taken the values, and the camera must not be set a second
    // time.
    if (pane && pane->SetExposure(uint32_t(exposure.exposureTime), uint32_t(exposure.gain),
                                  exposure.autoExposure != 0))
        return;
    if (!camera) return;
    // The automatic mode is set first, and time and gain follow only when it is off, because
    // automatic exposure governs them otherwise.
    camera->put_AutoExpoEnable(exposure.autoExposure != 0 ? 1 : 0);
    if (exposure.autoExposure) return;
    camera->put_ExpoTime(uint32_t(exposure.exposureTime));
    camera->put_ExpoAGain(uint16_t(exposure.gain));
}

// F8 anywhere in the program adds the waiting frame while the live composite is open.
class LiveCompositeKeys : public wxEventFilter {
  public:
    // As a global filter this sees the program's events before their handlers do, so whatever is
    // not meant for the composite has to return Event_Skip.
    int FilterEvent(wxEvent& event) override {
        // The event first: the window's own destruction passes through here too.
        const bool key = event.GetEventType() == wxEVT_KEY_DOWN &&
                         static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_F8 &&
                         !static_cast<wxKeyEvent&>(event).HasAnyModifiers();
        const bool command = event.GetEventType() == wxEVT_MENU && event.GetId() == kCmdCaptureImage;
        if (!key && !command) return Event_Skip;
        CDialogColorComposite* dialog = Windows().dialog;
        // Destroy can leave a top-level window alive until idle time, so the weak reference may
        // still be set while the dialog is on its way out.
        if (!dialog || !dialog->IsLive() || dialog->IsBeingDeleted()) return Event_Skip;
        dialog->CaptureLive();
        // Ends the event here, so the capture command does not also run its usual handler.
        return Event_Processed;
    }
};

void OpenLiveComposite(wxFrame& main, CVideoFrame& live, Profile& profile, ImageFrames& frames,
                       const std::function<CCameraPane*()>& pane) {
    CDialogColorComposite::LiveSource source;
    // Without a video size there is nothing to allocate channels for, so no window opens and the
    // shared record is unchanged.
    if (!framehub_video_size(live.CaptureHandle(), &source.width, &source.height)) return;
    FramehubHandle handle = live.CaptureHandle();
    // A null hook releases the frame hook, any other installs it with its context.
    source.setHook = [handle](CDialogColorComposite::FrameHook hook, void* context) {
        framehub_frame_pre(handle, hook ? 1 : 0, hook, context);
    };
    // For other source kinds these callbacks stay empty and the composite works without exposure
    // values.
    if (live.Source().kind == kDriverCameraKind || live.Source().kind == CameraEngine) {
        // The pane is asked for at the time of the read, not captured now, so the one current at
        // that moment is used.
        source.readExposure = [&live, pane](CompositeExposure& exposure) {
            return ReadCameraExposureGain(live, pane(), exposure) >= 0;
        };
        auto* camera = static_cast<ICam*>(live.Camera());
        source.applyExposure = [pane, camera](const CompositeExposure& exposure) {
            SetCameraExposure(pane(), camera, exposure);
        };
        // Exposure and gain are kept with the channels unless the profile holds a 0; a missing
        // value counts as on.
        source.exposureGain = profile.ReadInt(kPresetSection, kExposureGainValue).value_or(1) != 0;
        source.storeExposureGain = [&profile](bool on) {
            profile.WriteInt(kPresetSection, kExposureGainValue, on);
        };
        source.formatExposure = FormatExposureTime;
    }
    // Drops what the previous composite left behind, so the first result opens a new window and no
    // still view passes for a channel.
    Windows().output = nullptr;
    Windows().sources.clear();
    // Lets the capture-closing callback recognise that this frame's composite must go.
    Windows().live = &live;
    auto* dialog = new CDialogColorComposite(
        &main, std::move(source),
        [&frames](const uint8_t* result, double resolution) { ShowComposite(frames, result, resolution); });
    Windows().dialog = dialog;
    PrepareComposite(*dialog, profile, frames);
    // A captured channel dragged out of the list drops as an image, a new image window on the main window.
    dialog->SetChannelDrag([](wxWindow* source, const uint8_t* image) { DragDibOut(source, image); });
    dialog->CentreOnParent();
    dialog->Show();
}

// The live composite over the live frame's video, once its frame hook is free for it: a tinted video lets
// the hook go first.
void OpenLiveCompositeOf(wxFrame& main, CVideoFrame& live, Profile& profile, ImageFrames& frames,
                         const std::function<CCameraPane*()>& pane) {
    // Tested before the tint is stopped, so a video that cannot be composed keeps its tint.
    if (!CanComposeLive(live)) return;
    StopLiveDyeing(live);
    OpenLiveComposite(main, live, profile, frames, pane);
}

// The composite window over the still views, in this order, that can be channels and have the first such
// one's size; nothing without one.
void OpenStillComposite(wxFrame& main, ImageFrames& frames, Profile& profile,
                        const std::vector<CScopeView*>& views) {
    std::vector<CompositeSourceEntry> entries;
    std::vector<std::pair<CScopeView*, const uint8_t*>> sources;
    int32_t width = 0, height = 0;
    for (CScopeView* view : views) {
        if (view->IsLive() || !view->HasImage() || !IsCompositeSourceImage(view->Image())) continue;
        const BitmapInfoHeader& h = *DibHeader(view->Image());
        // The first accepted view sets the size for the rest: of 640x480, 800x600 and 640x480 the
        // middle one is skipped and two channels remain.
        if (sources.empty()) {
            width = h.biWidth;
            height = h.biHeight;
        } else if (h.biWidth != width || h.biHeight != height) {
            continue;
        }
        // An image without a file is listed by its window title instead of a path.
        const std::string path =
            view->SourcePath().empty() ? view->Document().FrameTitle() : view->SourcePath();
        entries.push_back({path, view->Image(), view->Document().Info().Resolution()});
        // Remembers the same image pointer that the entry carries, which is what SourcesAlive
        // compares later.
        sources.emplace_back(view, view->Image());
    }
    if (entries.empty()) return;
    // Filled before the dialog is created, because the SourcesAlive callback it receives reads
    // this list.
    Windows().sources = std::move(sources);
    // A still composite depends on no capture, so closing a live frame must leave it alone.
    Windows().live = nullptr;
    Windows().output = nullptr;
    auto* dialog = new CDialogColorComposite(
        &main, entries,
        [&frames](const uint8_t* result, double resolution) { ShowComposite(frames, result, resolution); },
        &SourcesAlive);
    Windows().dialog = dialog;
    PrepareComposite(*dialog, profile, frames);
    dialog->CentreOnParent();
    dialog->Show();
}

}  // namespace

bool CompositeWindowOpen() {
    return Windows().dialog != nullptr;
}

bool IsCompositeChannel(const CScopeView* view) {
    const auto& sources = Windows().sources;
    // The dialog test is needed because the source list outlives a closed composite.
    return Windows().dialog && std::any_of(sources.begin(), sources.end(),
                                           [view](const auto& source) { return source.first == view; });
}

std::vector<DyeEntry> CompositeDyes() {
    std::vector<std::string> dyeFiles;
    // The user's file goes first in the list, ahead of the program's.
    if (auto user = GetUserDataPath(".dye")) dyeFiles.push_back(*user);
    dyeFiles.push_back(DefaultDyeFile());
    auto dyes = ReadDyeList(dyeFiles);
    return dyes ? std::move(dyes->dyes) : std::vector<DyeEntry>{};
}

void BindColorCompositeCommand(wxFrame& main, ImageFrames& frames, Profile& profile,
                               std::function<CCameraPane*()> pane) {
    // Static because the event system keeps the bare pointer until RemoveFilter.
    static LiveCompositeKeys keys;
    wxEvtHandler::AddFilter(&keys);
    main.Bind(wxEVT_DESTROY, [&main](wxWindowDestroyEvent& e) {
        e.Skip();
        // Destroy events of child windows arrive here as well; acting on one would remove the
        // filter while the program is still running.
        if (e.GetEventObject() != &main) return;
        wxEvtHandler::RemoveFilter(&keys);
        // These callbacks hold references to the main frame and must not be called after it.
        GetViewEnvironment().canOpenComposite = nullptr;
        GetViewEnvironment().openComposite = nullptr;
    });
    // The folder browser and the thumbnail strip open it over their images too.
    GetViewEnvironment().canOpenComposite = [](const CScopeView* view) {
        if (Windows().dialog) return false;
        // A null view asks just whether a composite could open now; a given view must sit in a
        // live frame with a capture that can be composed.
        if (!view) return true;
        auto* live = dynamic_cast<CVideoFrame*>(view->GetParent());
        return live && live->CaptureHandle() && CanComposeLive(*live);
    };
    GetViewEnvironment().openComposite = [&main, &frames, &profile, pane](std::vector<CScopeView*> views) {
        if (Windows().dialog || views.empty()) return;
        // A single live view gets the live composite. Any other list goes to the still composite,
        // which passes over live views.
        if (views.size() == 1 && views[0]->IsLive()) {
            if (auto* live = dynamic_cast<CVideoFrame*>(views[0]->GetParent()); live && live->CaptureHandle())
                OpenLiveCompositeOf(main, *live, profile, frames, pane);
            return;
        }
        OpenStillComposite(main, frames, profile, views);
    };
    // The live frame's capture goes after the composite that hooks into its frames.
    SetLiveCaptureClosing("composite", [](CVideoFrame& live) {
        // Other live frames may close without disturbing the composite.
        if (Windows().live != &live) return;
        // The dialog hooks into this capture's frames, so it is told to go before the capture
        // does.
        if (CDialogColorComposite* dialog = Windows().dialog) dialog->Destroy();
        Windows().live = nullptr;
    });
    BindUpdateUi(
        main,
        [&main](wxUpdateUIEvent& e) {
            CScopeView* view = ActiveStillView(main);
            CVideoFrame* live = ActiveLiveFrame(main);
            e.Enable(!Windows().dialog &&
                     ((view && IsCompositeSourceImage(view->Image())) || (live && CanComposeLive(*live))));
        },
        kCmdColorComposite);
    main.Bind(
        wxEVT_MENU,
        [&main, &frames, &profile, pane](wxCommandEvent&) {
            // Tested again here, as a command can arrive without the menu's enabled state having
            // been refreshed.
            if (Windows().dialog) return;
            // An active live frame settles the matter: if it cannot be composed, nothing opens,
            // and the still images are not tried.
            if (CVideoFrame* live = ActiveLiveFrame(main))
                return OpenLiveCompositeOf(main, *live, profile, frames, pane);
            CScopeView* active = ActiveStillView(main);
            if (!active || !IsCompositeSourceImage(active->Image())) return;
            // Every open image of the active one's size, in the order they were opened.
            const BitmapInfoHeader& size = *DibHeader(active->Image());
            std::vector<CScopeView*> views;
            // OpenStillComposite takes its size from the first view in the list, so the list has
            // to be filtered by the active image here. With an 800x600 image opened first and a
            // 640x480 one active, an unfiltered list would compose the 800x600 images.
            for (CScopeView* view : ScopeViewList()) {
                if (view->IsLive() || !view->HasImage() || !IsCompositeSourceImage(view->Image())) continue;
                const BitmapInfoHeader& h = *DibHeader(view->Image());
                if (h.biWidth == size.biWidth && h.biHeight == size.biHeight) views.push_back(view);
            }
            OpenStillComposite(main, frames, profile, views);
        },
        kCmdColorComposite);
}

void BindEditDyeListCommand(wxFrame& main) {
    BindUpdateUi(
        main,
        [](wxUpdateUIEvent& e) {
            // With an error code, exists reports false on a failure instead of throwing out of the
            // update handler.
            std::error_code ec;
            const auto user = GetUserDataPath(".dye");
            e.Enable(!Windows().dialog && ((user && std::filesystem::exists(*user, ec)) ||
                                           std::filesystem::exists(DefaultDyeFile(), ec)));
        },
        kCmdEditDyeList);
    main.Bind(
        wxEVT_MENU,
        [&main](wxCommandEvent&) {
            const auto user = GetUserDataPath(".dye");
            // The program's own list is enough to enable the command, so the user path is tested
            // separately: without it there is no file to edit.
            if (Windows().dialog || !user) return;
            // Modal on the stack: the handler returns after the dialog has closed.
            CDialogDyeList dialog(&main, *user, DefaultDyeFile());
            dialog.ShowModal();
        },
        kCmdEditDyeList);
}
