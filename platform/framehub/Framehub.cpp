// Framehub.cpp - the capture engine's exports: set-up, device list, markers, playback state.
#include "platform/framehub/Framehub.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/framehub/DriverDeviceSource.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubBroadcast.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/framehub/FramehubSwitches.h"
#include "platform/framehub/LiveSession.h"
#include "platform/framehub/NetworkCamera.h"
#include "platform/framehub/UvcDevice.h"
#include "platform/registry/Utf16Text.h"
#include "platform/videofile/VideoStreamSender.h"

namespace {

// Offers the capture engine to the program as plain functions over one shared engine record and
// one handle per opened source. framehub_init must come first: listing devices and opening a
// source or file return null until it has stored the record. A listed device's id and kind then go
// to framehub_device, which makes a LiveSession, and the other calls pass through that handle
// until framehub_free deletes it. Many of them branch on the session's kind, because driver
// cameras, network cameras, engine devices and video files support different operations.
constexpr int32_t kFramehubInvalidArg = static_cast<int32_t>(0x80070057);

// The record's text pointers point into the strings beside it, so an EngineState must stay where
// it was built; moving its unique_ptr is fine, as the object itself does not move.
struct EngineState {
    CaptureEngineInit record{};
    std::u16string company, application, version, driverLibrary, networkLibrary;
};

struct MarkerState {
    intptr_t root = 0;
    std::u16string company, application;
};

// Guards engine and marker. It is not recursive, so the functions here copy what they need under
// it and release it before calling into sessions, drivers or the program's callbacks.
std::mutex engineLock;
// The atomics stand outside the lock, so they can be read or set whether or not the engine is
// running.
std::atomic<FramehubPost> enginePost{nullptr};
std::atomic<bool> factoryMode{true};
constexpr uint32_t kLeastFrameRatePercent = 1, kMostFrameRatePercent = 10000;
std::atomic<uint32_t> frameRatePercent{kFramehubAllFramesPercent};
std::unique_ptr<EngineState> engine;
std::unique_ptr<MarkerState> marker;

// A null text becomes an empty string, so the texts of the stored record are never null.
std::u16string Copy(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

// A UVC camera hands out its video amplifier and both camera controls.
void* UvcInterface(UvcDevice& device, const void* iid) {
    // Interface ids are compared as text, not by address. Each cast picks the matching base of the
    // device before the pointer turns into void*; returning the device's own address could give
    // the caller the wrong base.
    const char* name = static_cast<const char*>(iid);
    if (!name) return nullptr;
    if (std::strcmp(name, kIidVideoProcAmp) == 0) return static_cast<IVideoProcAmp*>(&device);
    if (std::strcmp(name, kIidCameraControl) == 0) return static_cast<ICameraControl*>(&device);
    if (std::strcmp(name, kIidAMCameraControl) == 0) return static_cast<IAMCameraControl*>(&device);
    return nullptr;
}

// A driver camera's geometry change, made while its video is stopped; the video starts again after it.
template <typename Change>
int32_t WithVideoStopped(LiveSession& session, Change change) {
    // The state has to be read before Stop, which would hide that the video was running. A stopped
    // camera stays stopped after the change.
    const bool wasRunning = session.State() != 0;
    if (wasRunning) session.Stop();
    const int32_t hr = change();
    // The restart does not depend on the change: a refused change also brings the video back, and
    // the caller still gets the change's own result.
    if (wasRunning) {
        uint32_t message = 0;
        {
            std::lock_guard lock(engineLock);
            if (engine) message = engine->record.msgFrameEvent;
        }
        session.Start(message, enginePost.load());
    }
    return hr;
}

// A resolution's default ROI preset, which the program keeps, becomes the camera's ROI as the resolution
// is chosen. Cameras that bin in hardware keep theirs by binning, not by resolution, and are left alone.
void ApplyDefaultRoi(DriverCamera& camera, uint32_t resolution) {
    CaptureRoiPresetsCallback presets = nullptr;
    {
        // Takes just the callback pointer under the lock. The callback is program code and may
        // call engine functions that lock engineLock themselves, which would deadlock if it were
        // still held here.
        std::lock_guard lock(engineLock);
        if (engine) presets = engine->record.roiPresets;
    }
    if (!presets || camera.BinningNumber() >= 2) return;
    // The callback returns a table indexed by resolution, or null for no presets. It must hold an
    // entry for each of the camera's resolutions, since the index is checked against the camera's
    // count alone.
    auto* entries = static_cast<const CaptureRoiPreset*>(presets(camera.Handle()));
    if (!entries) return;
    if (resolution < camera.ResolutionCount()) {
        // Presets are edges, while the camera takes an origin and a size: left 100, top 50, right
        // 740, bottom 530 becomes PutRoi(100, 50, 640, 480). Empty, reversed or negative
        // rectangles are skipped, which also keeps the unsigned casts from wrapping.
        const CaptureRoiPreset& r = entries[resolution];
        if (r.right > r.left && r.bottom > r.top && r.left >= 0 && r.top >= 0)
            camera.PutRoi(uint32_t(r.left), uint32_t(r.top), uint32_t(r.right - r.left),
                          uint32_t(r.bottom - r.top));
    }
    // The table now belongs to the engine, so the program must allocate it with framehub_malloc.
    // It is released even when no preset was applied.
    framehub_free_block(const_cast<CaptureRoiPreset*>(entries));
}

char16_t* DuplicateText(const std::u16string& text) {
    // calloc zeroes the extra element, which becomes the terminator. The result is null when
    // memory runs out, and otherwise is released with std::free.
    auto* out = static_cast<char16_t*>(std::calloc(text.size() + 1, sizeof(char16_t)));
    if (out) std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return out;
}

}  // namespace

int framehub_init(const CaptureEngineInit* record) {
    std::lock_guard lock(engineLock);
    // A second call without framehub_fini in between is refused and leaves the running record as
    // it was.
    if (!record || engine) return -1;
    // The state is completed before it is published in engine, so an exception while copying the
    // texts leaves the engine not running.
    auto state = std::make_unique<EngineState>();
    state->record = *record;
    state->company = Copy(record->company);
    state->application = Copy(record->application);
    state->version = Copy(record->version);
    state->driverLibrary = Copy(record->driverLibrary);
    state->networkLibrary = Copy(record->networkLibrary);
    // The record's texts belong to the caller; keep our own copies behind the record we hand out.
    state->record.company = state->company.c_str();
    state->record.application = state->application.c_str();
    state->record.version = state->version.c_str();
    state->record.driverLibrary = state->driverLibrary.c_str();
    state->record.networkLibrary = state->networkLibrary.c_str();
    engine = std::move(state);
    return 0;
}

void framehub_fini() {
    std::lock_guard lock(engineLock);
    engine.reset();
}

// Returns a pointer into the engine's own state, not a fresh copy; the record and its texts last
// until framehub_fini.
const CaptureEngineInit* framehub_record() {
    std::lock_guard lock(engineLock);
    return engine ? &engine->record : nullptr;
}

int marker_init(intptr_t root, const char16_t* company, const char16_t* application) {
    std::lock_guard lock(engineLock);
    // Unlike framehub_init, a repeated call replaces the earlier state instead of failing.
    marker = std::make_unique<MarkerState>(MarkerState{root, Copy(company), Copy(application)});
    return 0;
}

void marker_fini() {
    std::lock_guard lock(engineLock);
    marker.reset();
}

bool marker_running() {
    std::lock_guard lock(engineLock);
    return marker != nullptr;
}

FramehubDevice* framehub_enum_device() {
    std::u16string driver, network;
    bool networkCameras = false;
    {
        // Copies the library names and leaves the lock, so that enumerating devices does not hold
        // up other engine calls.
        std::lock_guard lock(engineLock);
        if (!engine) return nullptr;
        driver = engine->driverLibrary;
        network = engine->networkLibrary;
        networkCameras = engine->record.networkCameras != 0;
    }
    struct Listed {
        std::u16string id, name;
        int32_t kind;
        intptr_t model;
        int32_t family = 0;
    };
    std::vector<Listed> listed;
    // Read once, so one listing uses the same filter throughout. With factory mode off, driver
    // devices not marked as cameras are left out.
    const bool factory = factoryMode.load();
    for (const auto& d : EnumerateDriverDevices(driver))
        if (factory || d.camera) listed.push_back({d.id, d.name, 1, reinterpret_cast<intptr_t>(d.model)});
    if (networkCameras)
        for (const auto& d : EnumerateNetworkDevices(network))
            listed.push_back({d.id, d.name, 2, 0});
    for (const auto& d : SimulatedEngineDevices())
        listed.push_back({d->Id(), d->Name(), 3, 0, d->Family()});
    // UVC cameras share kind 3 with the simulated devices and have family 0. framehub_device tells
    // the two apart by looking the id up among the simulated ones first.
    for (const auto& d : EnumerateUvcDevices())
        listed.push_back({d.id, d.name, 3, 0, 0});
    if (listed.empty()) return nullptr;
    // One entry more than listed: calloc leaves its id null, and framehub_free_dsvi stops there.
    auto* devices = static_cast<FramehubDevice*>(std::calloc(listed.size() + 1, sizeof(FramehubDevice)));
    if (!devices) return nullptr;
    for (size_t i = 0; i < listed.size(); ++i) {
        devices[i].id = DuplicateText(listed[i].id);
        devices[i].name = DuplicateText(listed[i].name);
        devices[i].kind = listed[i].kind;
        // The index counts through the whole list, not per kind: two driver cameras followed by a
        // network camera get 0, 1 and 2.
        devices[i].index = static_cast<int32_t>(i);
        devices[i].model = listed[i].model;
        devices[i].family = listed[i].family;
    }
    return devices;
}

void framehub_factorymode(bool on) {
    factoryMode.store(on);
}

uint32_t framehub_get_framerate() {
    return frameRatePercent.load();
}

void framehub_set_framerate(uint32_t percent) {
    // Out-of-range values are pulled to the nearest limit, not refused: 0 becomes 1 and 20000
    // becomes 10000.
    frameRatePercent.store(std::clamp(percent, kLeastFrameRatePercent, kMostFrameRatePercent));
}

void framehub_free_dsvi(FramehubDevice* devices) {
    if (!devices) return;
    for (FramehubDevice* d = devices; d->id; ++d) {
        std::free(d->id);
        std::free(d->name);
    }
    std::free(devices);
}

void* framehub_malloc(size_t size) {
    return std::malloc(size);
}

void framehub_free_block(void* block) {
    // Pairs with framehub_malloc. Both go through the engine's functions so that a block is freed
    // by the same runtime that allocated it, whichever side hands it over.
    std::free(block);
}

void framehub_put_post(FramehubPost post) {
    enginePost.store(post);
}

FramehubPost framehub_get_post() {
    return enginePost.load();
}

void framehub_put_interp(FramehubHandle handle, int method) {
    // The accepted range includes -1, the engine's default, which is also what framehub_get_interp
    // returns for a null handle.
    if (handle && method >= -1 && method <= 4) handle->SetInterpolation(method);
}

int framehub_get_interp(FramehubHandle handle) {
    return handle ? handle->Interpolation() : -1;
}

FramehubHandle framehub_device(void* frameWindow, void* viewWindow, int interpolation,
                               const FramehubSource* source) {
    if (!source || !source->id) return nullptr;
    std::u16string driver;
    bool rgbGain = false;
    CaptureDemosaicCallback demosaic = nullptr;
    {
        std::lock_guard lock(engineLock);
        if (!engine) return nullptr;
        driver = engine->driverLibrary;
        rgbGain = engine->record.rgbGain != 0;
        demosaic = engine->record.demosaic;
    }
    // The unique_ptr owns the session until release passes it to the caller, so each failed
    // opening below destroys it on return.
    auto session = std::make_unique<LiveSession>(viewWindow, source->id, source->kind, source->family);
    framehub_put_interp(session.get(), interpolation);
    if (source->kind == 2) {
        std::u16string network;
        {
            std::lock_guard lock(engineLock);
            if (engine) network = engine->networkLibrary;
        }
        if (session->Network().Open(network, source->id) < 0) return nullptr;
        return session.release();
    }
    if (source->kind == 5) {
        // A broadcast: only an address the broadcast dialog takes, received on that address alone.
        // Anything else fails at the start as a refused address.
        const auto address = ParseBroadcastAddress(registry::Utf16ToUtf8(source->id));
        // A refused address still yields a handle, with an empty target; the failure shows up in
        // framehub_start, not here.
        session->SetVideoTarget(address ? BroadcastReceiveUrl(*address) : std::string());
        return session.release();
    }
    if (source->kind == 6) {
        // A URL stream: the address is checked and opened at the start.
        session->SetVideoTarget(registry::Utf16ToUtf8(source->id));
        return session.release();
    }
    if (source->kind == 3) {
        // The engine's own devices: the simulated families, else a UVC camera.
        if (auto device = FindEngineDevice(source->id)) {
            session->SetEngine(std::move(device));
            return session.release();
        }
        auto uvc = OpenUvcDevice(source->id);
        if (!uvc) return nullptr;
        session->SetUvc(std::move(uvc));
        return session.release();
    }
    if (source->kind != 1) return nullptr;
    // White balance by gains: the driver's open marker "@" selects its gain mode.
    const std::u16string id = rgbGain ? u"@" + std::u16string(source->id) : std::u16string(source->id);
    // Opening comes before PutDemosaic, which needs an open camera to act on.
    if (session->Camera().Open(driver, id) < 0) return nullptr;
    // The program's demosaicing, when it gave one, takes the place of the driver's.
    if (demosaic) session->Camera().PutDemosaic(demosaic);
    return session.release();
}

FramehubHandle framehub_file(void* frameWindow, void* viewWindow, int interpolation, const char16_t* path) {
    if (!path || !*path) return nullptr;
    {
        std::lock_guard lock(engineLock);
        if (!engine) return nullptr;
    }
    auto session = std::make_unique<LiveSession>(viewWindow, path, 4, 0);
    framehub_put_interp(session.get(), interpolation);
    // Nothing is read here, so a missing or unplayable file still returns a handle.
    session->SetVideoTarget(registry::Utf16ToUtf8(path));
    return session.release();
}

int32_t framehub_start(FramehubHandle handle, int, int, int) {
    if (!handle) return static_cast<int32_t>(0x80070057);
    uint32_t message = 0;
    {
        std::lock_guard lock(engineLock);
        // Without a running engine the frame message stays 0 and the two event messages keep their
        // earlier values.
        if (engine) message = engine->record.msgFrameEvent;
        if (engine) handle->SetEventMessage(engine->record.msgCameraParameter);
        if (engine) handle->SetCameraEventMessage(engine->record.msgCameraEvent);
    }
    // Start can wait for a stream's peer, so it runs outside engineLock; other threads can
    // meanwhile use the engine and call framehub_cancel_start.
    return handle->Start(message, enginePost.load());
}

void framehub_cancel_start(FramehubHandle handle) {
    if (handle) handle->CancelStart();
}

int32_t framehub_stop(FramehubHandle handle, int32_t event) {
    if (!handle) return static_cast<int32_t>(0x80070057);
    // Read before Stop, so the failure event is posted just for a video that was really running; a
    // second stop with the same code posts nothing.
    const bool running = handle->State() != 0;
    handle->Stop();
    if (event != 0 && running) handle->PostCameraEvent(-1, event);
    return 0;
}

void framehub_free(FramehubHandle handle) {
    // The recording, broadcast, water and marker parts are told to forget the handle while it is
    // still valid; after the delete its address could be reused by a new session.
    FramehubForgetRecording(handle);
    FramehubForgetBroadcast(handle);
    framehub_forget_water(handle);
    framehub_forget_markers(handle);
    delete handle;
}

int framehub_get_state(FramehubHandle handle) {
    return handle ? handle->State() : 0;
}

void framehub_put_state(FramehubHandle handle, int state) {
    // 1 unfreezes and 2 freezes. The states 0 and 3 can be read but not set here; stopping goes
    // through framehub_stop.
    if (handle && (state == 1 || state == 2)) handle->SetFrozen(state == 2);
}

int framehub_get_seek(FramehubHandle handle, int64_t* duration, int64_t* reserved) {
    if (reserved) *reserved = 0;
    // A video file whose length is 0 counts as not seekable, just like the other kinds, and
    // *duration is then 0.
    const int64_t length = handle && handle->Kind() == 4 ? handle->VideoDuration() : 0;
    if (duration) *duration = length;
    return length > 0 ? 1 : 0;
}

int64_t framehub_get_pos(FramehubHandle handle) {
    return handle && handle->Kind() == 4 ? handle->VideoPosition() : 0;
}

int framehub_put_pos(FramehubHandle handle, int64_t position) {
    return handle && handle->SeekVideo(position) ? 1 : 0;
}

bool framehub_get_speed(FramehubHandle handle, int* speed) {
    // On false, *speed is left untouched.
    if (!handle || handle->Kind() != 4 || !speed) return false;
    *speed = handle->VideoSpeed();
    return true;
}

void framehub_put_speed(FramehubHandle handle, int speed) {
    if (handle && handle->Kind() == 4 && speed >= -4 && speed <= 4) handle->SetVideoSpeed(speed);
}

void framehub_step(FramehubHandle handle) {
    if (handle && handle->Kind() == 4) handle->StepVideo();
}

void* framehub_get_interface(FramehubHandle handle, const void* iid) {
    // The meaning of the returned pointer depends on the kind, and iid matters for kind 3 alone.
    // The caller must know the kind before casting.
    if (handle && handle->Kind() == 2) return handle->Network().Handle();
    if (handle && handle->Kind() == 3 && handle->Uvc()) return UvcInterface(*handle->Uvc(), iid);
    if (handle && handle->Kind() == 3) {
        const bool amplifier = iid && std::strcmp(static_cast<const char*>(iid), kIidVideoProcAmp) == 0;
        return amplifier && handle->Engine() ? static_cast<IVideoProcAmp*>(handle->Engine()) : nullptr;
    }
    if (!handle || handle->Kind() != 1 || !handle->Camera().IsOpen()) return nullptr;
    return handle->Camera().Handle();
}

bool framehub_video_size(FramehubHandle handle, int* width, int* height) {
    return handle && width && height && handle->VideoSize(width, height);
}

int framehub_put_esize(FramehubHandle handle, uint32_t index, int still) {
    if (!handle) return 0;
    // The engine's own devices take (height << 16) | width; their next frame has the new size.
    if (handle->Kind() == 3 && handle->Engine()) {
        // Width is in the low 16 bits and height in the high 16: 1920 x 1080 arrives as
        // 0x04380780, giving 0x0780 = 1920 and 0x0438 = 1080.
        const EngineSize size{static_cast<int>(index & 0xFFFF), static_cast<int>(index >> 16)};
        const bool taken =
            still ? handle->Engine()->PutStillSize(size) : handle->Engine()->PutVideoSize(size);
        return taken ? 1 : 0;
    }
    // A still resolution is used by the next still only: the video goes on.
    if (still) return handle->Kind() == 1 && handle->Camera().PutStillResolution(index) >= 0 ? 1 : 0;
    // A UVC camera accepts index 0 as already done and refuses the rest; nothing is changed on the
    // device.
    if (handle->Kind() == 3) return index == 0 ? 1 : 0;
    uint32_t current = 0;
    // Choosing the current resolution succeeds at once, without interrupting the video or applying
    // the default ROI again.
    if (handle->Camera().GetResolution(&current) >= 0 && current == index) return 1;
    return WithVideoStopped(*handle,
                            [&] {
                                const int32_t hr = handle->Camera().PutResolution(index);
                                // Applied after the resolution was taken and before the video
                                // restarts, so the first new frames already have the ROI. Its
                                // outcome does not alter the result.
                                if (hr >= 0) ApplyDefaultRoi(handle->Camera(), index);
                                return hr;
                            }) < 0
               ? 0
               : 1;
}

int framehub_put_hwbin(FramehubHandle handle, int x, int y) {
    // A camera that does not bin in hardware refuses without its video stopping.
    if (!handle || handle->Kind() != 1 || x < 1 || y < 1 || handle->Camera().BinningNumber() < 2) return 0;
    // The driver takes the binning as text, for example "2x2".
    const std::string value = std::to_string(x) + "x" + std::to_string(y);
    // The driver changes the binning of a stopped camera only.
    return WithVideoStopped(*handle, [&] { return handle->Camera().PutBinning(value.c_str()); }) < 0 ? 0 : 1;
}

void framehub_put_size(FramehubHandle handle, int width, int height) {
    if (handle) handle->SetDisplaySize(width, height);
}

void framehub_put_trigger(FramehubHandle handle, int mode, int state) {
    // Both values are checked together: one out of range leaves the stored mode and state
    // unchanged.
    if (handle && mode >= 0 && mode <= 2 && state >= 0 && state <= 4) handle->SetTrigger(mode, state);
}

bool framehub_get_trigger(FramehubHandle handle, int* mode, int* state) {
    if (!handle || !mode || !state) return false;
    *mode = handle->TriggerMode();
    *state = handle->TriggerState();
    return true;
}

bool framehub_get_property(FramehubHandle handle, std::string* frameText, std::string* rateText) {
    if (!handle || !frameText || !rateText) return false;
    *frameText = std::to_string(handle->FramesReceived());
    const double rate = handle->MeasuredFrameRate();
    char text[32] = "";
    // A negative rate means nothing has been measured yet and leaves the text empty, while a true
    // 0 is shown as "0.0".
    if (rate >= 0) std::snprintf(text, sizeof text, "%.1f", rate);
    *rateText = text;
    return true;
}

int64_t framehub_moti_dx(FramehubHandle handle, intptr_t type, intptr_t) {
    constexpr intptr_t kMotionData = 2;
    // Other types return before TakeMotion, so the collected mask is kept for the proper call.
    // Cell 63 lands in the sign bit; test the result for nonzero, not for greater than zero.
    return handle && type == kMotionData ? static_cast<int64_t>(handle->TakeMotion()) : 0;
}

bool framehub_info(FramehubHandle handle, FramehubInfo* info) {
    if (!handle || !info) return false;
    info->framesReceived = handle->FramesReceived();
    info->framesDrawn = handle->FramesDrawn();
    info->motionNotices = handle->MotionNotices();
    handle->DisplaySize(&info->displayWidth, &info->displayHeight);
    info->deviceName = handle->Engine() ? handle->Engine()->Name() : std::u16string();
    return true;
}

int32_t framehub_frame_inout(FramehubHandle handle, FramehubFrameInput input, void* context,
                             FramehubFrameOutputSlot* slot) {
    if (!handle) return kFramehubInvalidArg;
    // A null input unhooks. The slot is optional here and is cleared, so the step no longer finds
    // an output function in it.
    if (!input) {
        handle->SetFrameInput(nullptr, nullptr);
        if (slot) *slot = FramehubFrameOutputSlot{};
        return 0;
    }
    if (!slot) return kFramehubInvalidArg;
    *slot = FramehubFrameOutputSlot{&LiveSession::ProcessedFrame, handle};
    // Hooked after the slot is filled, because the engine thread may call the input at once and
    // the step needs the output function to answer.
    handle->SetFrameInput(input, context);
    return 0;
}
