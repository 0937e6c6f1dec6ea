// Orielnam.cpp - the network-camera library's exports over its simulated camera and video files.
#include "platform/orielnam/Orielnam.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/orielnam/SimNetCamera.h"
#include "platform/orielnam/VideoFilePlayer.h"

namespace {

// Turns opaque handles into simulated cameras or video files and forwards each exported call to
// the object behind the handle. Open enters a new object in one of two sets. Later calls look the
// handle up there before using it, so an unknown handle ends in an error, a null or no action.
// Close removes the entry and deletes the object. Both sets share one lock, which is held for the
// set operation alone and not while a camera or file works.
constexpr OrielnamResult kHandleError = static_cast<OrielnamResult>(0x80070006u);   // E_HANDLE
constexpr OrielnamResult kPointerError = static_cast<OrielnamResult>(0x80004003u);  // E_POINTER
// One value for the whole library, not one per handle; it starts with all bits clear.
std::atomic<uint32_t> privateFlags{0};
// Guards openFiles as well as openCameras.
std::mutex openCamerasLock;
std::set<SimNetCamera*> openCameras;
std::set<VideoFilePlayer*> openFiles;
constexpr char kFileMark = '*';

// The simulated camera behind a handle the library gave out, or null.
SimNetCamera* OrielnamCamera(OrielnamHandle h) {
    std::lock_guard lock(openCamerasLock);
    // The cast reads nothing from the handle; its address is merely compared with the set's
    // entries, so null or an already closed handle gives null.
    auto* camera = static_cast<SimNetCamera*>(h);
    return openCameras.count(camera) ? camera : nullptr;
}

// The video file behind a handle the library gave out, or null.
VideoFilePlayer* OrielnamFile(OrielnamHandle h) {
    std::lock_guard lock(openCamerasLock);
    auto* file = static_cast<VideoFilePlayer*>(h);
    return openFiles.count(file) ? file : nullptr;
}

// Stops a video file and forgets its handle.
void CloseVideoFile(VideoFilePlayer* file) {
    file->Stop();
    {
        std::lock_guard lock(openCamerasLock);
        openFiles.erase(file);
    }
    delete file;
}

// Widens byte by byte without decoding UTF-8, and cuts at 63 characters so that the terminator
// fits. "Orielnam_SimNet" fills out[0] to out[14] and puts the zero in out[15].
void OrielnamCopyText(char16_t (&out)[64], const char* text) {
    size_t i = 0;
    for (; text[i] && i + 1 < 64; ++i)
        out[i] = static_cast<char16_t>(text[i]);
    out[i] = 0;
}

}  // namespace

const char* DllPrefix() {
    return "Orielnam";
}

uint32_t Orielnam_Enum(OrielnamDevice* list, uint32_t capacity) {
    if (!SimNetCameraEnabled()) return 0;
    // A null list or zero capacity skips the copy but still gets the count, so a caller can ask
    // for the number first.
    if (list && capacity > 0) {
        OrielnamCopyText(list[0].name, "Orielnam_SimNet");
        OrielnamCopyText(list[0].id, kSimNetCameraId);
    }
    return 1;
}

OrielnamHandle Orielnam_Open(const char* url) {
    // Tested before the simulation switch, so video files open without ORIELNAM_SIM=1. The mark
    // itself is not part of the path.
    if (url && url[0] == kFileMark) {
        VideoFilePlayer* file = VideoFilePlayer::Open(url + 1);
        if (!file) return nullptr;
        std::lock_guard lock(openCamerasLock);
        openFiles.insert(file);
        return file;
    }
    if (!url || !SimNetCameraEnabled() || std::strcmp(url, kSimNetCameraId) != 0) return nullptr;
    // Each Open makes a camera of its own, with separate parameters and threads, although the
    // address is the same.
    auto* camera = new SimNetCamera;
    std::lock_guard lock(openCamerasLock);
    openCameras.insert(camera);
    return camera;
}

void Orielnam_Close(OrielnamHandle h) {
    if (VideoFilePlayer* file = OrielnamFile(h)) return CloseVideoFile(file);
    SimNetCamera* camera = OrielnamCamera(h);
    // Also reached by a video file's handle that Stop has already ended; closing it again does
    // nothing.
    if (!camera) return;
    {
        std::lock_guard lock(openCamerasLock);
        openCameras.erase(camera);
    }
    // The destructor joins the push and still threads. Deleting under openCamerasLock would hang
    // if one of their callbacks were waiting for that lock in another export.
    delete camera;
}

uint32_t Orielnam_PriFlag(uint32_t value, uint32_t mask) {
    uint32_t old = privateFlags.load();
    // Replaces just the bits in mask, retrying with the reloaded old value if another thread got
    // in between. With old 12, value 3 and mask 6 the result is 2 | 8 = 10. A mask of 0 changes
    // nothing and so just reads the flags.
    while (!privateFlags.compare_exchange_weak(old, (value & mask) | (old & ~mask))) {
    }
    return privateFlags.load();
}

OrielnamResult Orielnam_StartPushMode(OrielnamHandle h, OrielnamFrameCallback cb, int32_t, void* context) {
    if (VideoFilePlayer* file = OrielnamFile(h)) return file->StartPush(cb, context);
    SimNetCamera* camera = OrielnamCamera(h);
    // A camera that is already pushing returns 1, which is no failure, and keeps its first
    // callback and context.
    return camera ? camera->StartPush(cb, context) : kHandleError;
}
OrielnamResult Orielnam_Stop(OrielnamHandle h) {
    // A video file's handle ends with its Stop.
    if (VideoFilePlayer* file = OrielnamFile(h)) {
        CloseVideoFile(file);
        return 0;
    }
    // A camera's handle outlives Stop and can start pushing again; it still needs Close.
    SimNetCamera* camera = OrielnamCamera(h);
    return camera ? camera->Stop() : kHandleError;
}
OrielnamResult Orielnam_put_EventCallback(OrielnamHandle h, OrielnamEventCallback cb, void* context) {
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera) return kHandleError;
    // Waits for a notice in progress, since the camera holds the same lock while it calls back.
    // The event callback must therefore not call this itself.
    camera->SetEventCallback(cb, context);
    return 0;
}
// The frame count is ignored: one call is one step. A camera's handle fails here.
OrielnamResult Orielnam_Step(OrielnamHandle h, int32_t) {
    VideoFilePlayer* file = OrielnamFile(h);
    return file ? file->Step() : kHandleError;
}
OrielnamResult Orielnam_get_Duration(OrielnamHandle h, int32_t* value) {
    VideoFilePlayer* file = OrielnamFile(h);
    if (!file || !value) return kHandleError;
    *value = file->Frames();
    return 0;
}
OrielnamResult Orielnam_get_Pos(OrielnamHandle h, int32_t* value) {
    VideoFilePlayer* file = OrielnamFile(h);
    if (!file || !value) return kHandleError;
    *value = file->Position();
    return 0;
}
void* Orielnam_get_Device(void* buffer, OrielnamHandle h) {
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera || !buffer) return nullptr;
    // The buffer must hold 1672 bytes: 64 parameter entries of 16 bytes start at offset 648, and
    // 648 + 1024 = 1672.
    std::memcpy(buffer, camera->DeviceRecord(), 1672);
    return buffer;
}
// This and the flip calls below fail for every handle. The camera takes these switches through
// put_Para instead, as parameters 38, 129 and 130.
OrielnamResult Orielnam_get_Chrome(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_Chrome(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_HFlip(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_HFlip(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_VFlip(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_VFlip(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Negative(OrielnamHandle h, int32_t* value) {
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera) return kHandleError;
    if (!value) return kPointerError;
    *value = camera->Negative() ? 1 : 0;
    return 0;
}
OrielnamResult Orielnam_put_Negative(OrielnamHandle h, int32_t value) {
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera) return kHandleError;
    camera->SetNegative(value != 0);
    return 0;
}
OrielnamResult Orielnam_get_Para(OrielnamHandle h, uint32_t para, int32_t* value) {
    SimNetCamera* camera = OrielnamCamera(h);
    // A parameter never put reads as its default; one the camera lacks gives 0x80004001.
    return camera ? camera->GetPara(para, value) : kHandleError;
}
OrielnamResult Orielnam_put_Para(OrielnamHandle h, uint32_t para, int32_t value) {
    SimNetCamera* camera = OrielnamCamera(h);
    // Values out of range are refused, not clamped: gain 1700 fails against the maximum of 1600.
    // Putting parameter 12 to 1 while nothing streams sends the change notices on the calling
    // thread before this returns, so the caller must hold no lock its event callback takes.
    return camera ? camera->PutPara(para, value) : kHandleError;
}
OrielnamResult Orielnam_get_Size(OrielnamHandle h, int32_t* width, int32_t* height) {
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera) return kHandleError;
    if (!width || !height) return static_cast<OrielnamResult>(0x80070057);
    *width = camera->Width();
    *height = camera->Height();
    return 0;
}
OrielnamResult Orielnam_get_CapSize(OrielnamHandle h, int32_t* width, int32_t* height) {
    // Stills may differ in size from the stream; both sizes agree unless ORIELNAM_SIM_CAPTURE_SIZE
    // sets another.
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera) return kHandleError;
    if (!width || !height) return static_cast<OrielnamResult>(0x80070057);
    *width = camera->CaptureWidth();
    *height = camera->CaptureHeight();
    return 0;
}
OrielnamResult Orielnam_get_Size_ById(OrielnamHandle h, uint32_t index, int32_t* width, int32_t* height) {
    SimNetCamera* camera = OrielnamCamera(h);
    if (!camera) return kHandleError;
    // The simulated camera streams at one size.
    if (!width || !height || index != 0) return static_cast<OrielnamResult>(0x80070057);
    *width = camera->Width();
    *height = camera->Height();
    return 0;
}
int32_t Orielnam_get_Codec(const void* device, int32_t* codes) {
    if (!device || !codes) return 0;
    uint32_t count = 0;
    std::memcpy(&count, static_cast<const uint8_t*>(device) + kSimNetCodecCountOffset, sizeof count);
    // Bounds the copy whatever count the caller's record holds.
    count = std::min(count, kSimNetCodecCapacity);
    std::memcpy(codes, static_cast<const uint8_t*>(device) + kSimNetCodecsOffset, count * sizeof(int32_t));
    return static_cast<int32_t>(count);
}
OrielnamResult Orielnam_Capture(OrielnamHandle h, int32_t, OrielnamStillCallback callback, int32_t type) {
    SimNetCamera* camera = OrielnamCamera(h);
    // Success means the still was started. A second call first waits for the previous still's
    // thread, so the callback must not call Capture itself, and it must copy the pixels, which are
    // freed after it returns.
    return camera ? camera->CaptureStill(callback, type) : kHandleError;
}
OrielnamResult Orielnam_Dfc(OrielnamHandle h, void* pixels, int32_t width, int32_t height) {
    if (!OrielnamCamera(h)) return kHandleError;
    // The simulated sensor has no dark current: its stills need no correction.
    return pixels && width > 0 && height > 0 ? 0 : static_cast<OrielnamResult>(0x80070057);
}
