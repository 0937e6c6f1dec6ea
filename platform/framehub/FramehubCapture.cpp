// FramehubCapture - grabbing the latest live frame and the recordings of the live sessions.
#include "platform/framehub/FramehubCapture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/framehub/FramehubBurn.h"
#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Copies live or still frames into DIBs for the caller and runs one recording per handle. A grab
// reads the session's frame through a callback that checks the size and converts the pixels; a
// recording installs a frame sink that offers frames to a FramehubRecorder. Recorders and record
// wizards sit in two maps keyed by handle, each with its own lock. The sink holds a bare pointer
// to its recorder, so it is removed before the recorder is stopped, replaced or destroyed.
constexpr int32_t kGrabFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kGrabBadArg = static_cast<int32_t>(0x80070057);

std::mutex recordingsLock;
// A finished recorder stays here until the next recording or the release of the handle, so its
// path, counts and failure state can still be read.
std::map<LiveSession*, std::unique_ptr<FramehubRecorder>> recordings;
std::atomic<FramehubSerSinkFactory> serFactory{nullptr};
std::mutex wizardsLock;
std::map<LiveSession*, FramehubRecordWizard> wizards;

// Rounds the bits of a row up to whole 32-bit units: 5 pixels take 16 bytes at 24 bits and 32
// bytes at 48 bits.
size_t GrabRowBytes(int width, int bits) {
    return (size_t(width) * size_t(bits) + 31) / 32 * 4;
}

// The caller must hold recordingsLock while it uses the pointer.
FramehubRecorder* RecorderOf(FramehubHandle handle) {
    auto found = recordings.find(handle);
    return found == recordings.end() ? nullptr : found->second.get();
}

FramehubRecorder::Container ContainerOfPath(const std::string& path) {
    // A path without a dot yields an empty extension and so ends up as Ser, like an unknown one;
    // clip.AVI is lowered to avi and gives Avi.
    std::string ext =
        path.substr(path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.') + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "avi") return FramehubRecorder::Avi;
    if (ext == "mp4") return FramehubRecorder::Mp4;
    return FramehubRecorder::Ser;
}

}  // namespace

size_t framehub_grab_size(int width, int height, int format) {
    if (width <= 0 || height <= 0) return 0;
    // Sizes for raw count 24 bits per pixel, the same as for kFramehubRgb24. A 640 x 480 grab
    // needs 921600 bytes of pixels at 24 bits and 1843200 at 48, plus the header.
    const int bits = format == kFramehubRgb48 ? 48 : 24;
    return sizeof(BitmapInfoHeader) + GrabRowBytes(width, bits) * size_t(height);
}

int32_t framehub_grab(FramehubHandle handle, void* dib, size_t bufferSize, int width, int height,
                      FramehubGrabInfo* info, int format, int still, int left, int top, int right,
                      int bottom) {
    if (!handle || !dib || format < 0 || format > 2 || left < 0 || top < 0 || right < 0 || bottom < 0)
        return kGrabBadArg;
    // Checked before a frame is read, because the copy below writes rows without looking at
    // bufferSize again.
    if (bufferSize < framehub_grab_size(width, height, format)) return kGrabBadArg;
    // Stays a failure unless the callback runs and finds a frame of the requested size, so a
    // missing frame and a changed resolution give the same answer.
    int32_t result = kGrabFail;
    auto copy = [&](const LiveFrame& frame) {
        if (frame.width != width || frame.height != height) return;
        auto* out = static_cast<uint8_t*>(dib);
        BitmapInfoHeader h{};
        h.biSize = sizeof h;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        if (format == kFramehubRaw) {
            std::vector<uint8_t> raw;
            FramehubBgrToRawDib(frame.pixels.data(), width, height, frame.stride, raw);
            std::memcpy(out, raw.data(), raw.size());
        } else {
            h.biBitCount = format == kFramehubRgb48 ? 48 : 24;
            const size_t row = GrabRowBytes(width, h.biBitCount);
            h.biSizeImage = uint32_t(row * size_t(height));
            std::memcpy(out, &h, sizeof h);
            uint8_t* pixels = out + sizeof h;
            for (int y = 0; y < height; ++y) {
                const uint8_t* src = frame.pixels.data() + size_t(frame.stride) * size_t(y);
                // Frames are stored top row first and the DIB bottom row first: with 480 rows,
                // frame row 0 lands in DIB row 479.
                uint8_t* dst = pixels + row * size_t(height - 1 - y);
                if (format == kFramehubRgb24) {
                    std::memcpy(dst, src, size_t(width) * 3);
                    // The padding is cleared so that the caller's buffer does not keep old bytes
                    // between the rows.
                    std::memset(dst + size_t(width) * 3, 0, row - size_t(width) * 3);
                } else {
                    auto* deep = reinterpret_cast<uint16_t*>(dst);
                    // Repeating the byte in both halves spans the full 16-bit range: 0 stays 0,
                    // 128 becomes 32896 and 255 becomes 65535.
                    for (int i = 0; i < width * 3; ++i)
                        deep[i] = uint16_t(src[i] << 8 | src[i]);
                }
            }
        }
        if (info) *info = {frame.sequence, frame.arrival};
        result = 0;
    };
    if (still)
        handle->ReadStillFrame(copy);
    else
        handle->ReadLatestFrame(copy);
    // A capture of the live video shows what the video shows over the picture, unless the user asked
    // for the bare picture.
    if (result == 0 && !still && format == kFramehubRgb24 && marker_get_captureafter())
        framehub_burn_overlays(handle, static_cast<uint8_t*>(dib));
    // The overlays are added after the read callback has returned, on the caller's buffer, and
    // their outcome does not change the result.
    return result;
}

int32_t framehub_grab_still(FramehubHandle handle, int type) {
    if (!handle || type < 0 || type > 3) return kGrabBadArg;
    const CaptureEngineInit* record = framehub_record();
    // The finished still is announced by this message, so a request without one is refused.
    if (!record || !record->msgCaptureDone) return kGrabFail;
    return handle->RequestStill(type, record->msgCaptureDone);
}

bool framehub_still_size(FramehubHandle handle, int* width, int* height) {
    if (!handle || !width || !height) return false;
    // An engine device is asked for its still size directly and needs no captured still; other
    // sources can answer once a still frame exists.
    if (handle->Kind() == 3 && handle->Engine()) {
        const EngineSize size = handle->Engine()->StillSize();
        *width = size.width;
        *height = size.height;
        return true;
    }
    return handle->ReadStillFrame([&](const LiveFrame& frame) {
        *width = frame.width;
        *height = frame.height;
    });
}

void framehub_put_capture(FramehubHandle handle, int format) {
    // A format out of range is ignored and the previous choice stays.
    if (handle && format >= kFramehubRgb24 && format <= kFramehubRgb48) handle->SetCaptureFormat(format);
}

int framehub_get_capture(FramehubHandle handle) {
    return handle ? handle->CaptureFormat() : kFramehubRgb24;
}

bool framehub_can_grab(FramehubHandle handle, int format) {
    if (!handle || format < 0 || format > 2 || handle->State() == 0) return false;
    // The empty callback makes this a test of whether there is a latest frame to read.
    return handle->ReadLatestFrame([](const LiveFrame&) {});
}

void framehub_put_ser_writer(FramehubSerSinkFactory factory) {
    serFactory.store(factory);
}

int32_t framehub_record_astro(FramehubHandle handle, const char16_t* path, uint32_t timeLimit,
                              uint32_t frameLimit) {
    if (!handle || !path || !*path) return kGrabBadArg;
    if (handle->State() != 1) return kGrabFail;
    int width = 0, height = 0;
    // The recorder is started with the size of the latest frame, so recording cannot begin before
    // one has arrived.
    if (!handle->ReadLatestFrame([&](const LiveFrame& frame) {
            width = frame.width;
            height = frame.height;
        }))
        return kGrabFail;
    const std::string target = registry::Utf16ToUtf8(path);
    const auto container = ContainerOfPath(target);
    std::unique_ptr<FramehubSerSink> ser;
    // Ser files are written through a sink from the installed factory, so without a factory such a
    // recording fails, while avi and mp4 go on without one.
    if (container == FramehubRecorder::Ser) {
        const FramehubSerSinkFactory factory = serFactory.load();
        if (!factory) return kGrabFail;
        ser = factory();
    }
    // Held from the running test until the sink is installed, so two starts on the same handle
    // cannot both succeed.
    std::lock_guard lock(recordingsLock);
    if (FramehubRecorder* running = RecorderOf(handle); running && running->Running()) return kGrabFail;
    auto recorder = std::make_unique<FramehubRecorder>(target, container, timeLimit, frameLimit);
    void* view = handle->ViewWindow();
    const CaptureEngineInit* record = framehub_record();
    const uint32_t message = record ? record->msgRecordState : 0;
    const FramehubPost post = framehub_get_post();
    // Posts the record-state message with 1, where the end of a broadcast posts it with 0. The
    // values are captured by copy, so the session is not needed when it runs.
    auto ended = [view, message, post] {
        if (post && message) post(view, message, 1, 0);
    };
    // A failed start returns before the map changes, so the details of the previous recording
    // remain readable.
    if (!recorder->Start(width, height, std::move(ser), ended)) return kGrabFail;
    FramehubRecorder* raw = recorder.get();
    // The finished recording's sink may still be installed: remove it before its recorder goes.
    handle->SetFrameSink(nullptr);
    recordings[handle] = std::move(recorder);
    handle->SetFrameSink([raw](const LiveFrame& frame) { raw->Offer(frame); });
    return 0;
}

void framehub_put_record_wizard(FramehubHandle handle, FramehubRecordWizard wizard) {
    if (!handle) return;
    std::lock_guard lock(wizardsLock);
    // An empty wizard removes the entry, which is how a released handle drops its own.
    if (wizard)
        wizards[handle] = std::move(wizard);
    else
        wizards.erase(handle);
}

int32_t framehub_record_micro(FramehubHandle handle, int quick, int* showRename) {
    if (!handle || !showRename) return kGrabBadArg;
    if (handle->State() != 1) return kGrabFail;
    FramehubRecordWizard wizard;
    {
        std::lock_guard lock(wizardsLock);
        auto found = wizards.find(handle);
        // The function is copied, so it stays valid if another one is installed while it runs.
        if (found != wizards.end()) wizard = found->second;
    }
    if (!wizard) return kGrabFail;
    // The wizard may show a dialog: it runs outside the engine's locks.
    FramehubRecordPlan plan;
    // The wizard works on a copy, and the caller's value changes once the wizard has accepted. A
    // false answer returns 1, the code for a cancel.
    int rename = *showRename;
    if (!wizard(quick != 0, &rename, &plan)) return 1;
    *showRename = rename;
    if (plan.path.empty()) return kGrabFail;
    return framehub_record_astro(handle, plan.path.c_str(), plan.timeLimit, plan.frameLimit);
}

int32_t framehub_stop_record(FramehubHandle handle) {
    if (!handle) return kGrabBadArg;
    std::lock_guard lock(recordingsLock);
    FramehubRecorder* recorder = RecorderOf(handle);
    if (!recorder) return 1;
    // The sink goes first so that no new frames are offered while the recorder finishes.
    handle->SetFrameSink(nullptr);
    recorder->Stop();
    return 0;
}

void FramehubForgetRecording(FramehubHandle handle) {
    if (!handle) return;
    framehub_put_record_wizard(handle, nullptr);
    handle->SetFrameSink(nullptr);
    std::unique_ptr<FramehubRecorder> recorder;
    {
        std::lock_guard lock(recordingsLock);
        auto found = recordings.find(handle);
        if (found == recordings.end()) return;
        // Ownership leaves the map under the lock, and the recorder is stopped after it is
        // released, so finishing a file does not block the other handles.
        recorder = std::move(found->second);
        recordings.erase(found);
    }
    recorder->Stop();
}

bool framehub_frecording(FramehubHandle handle) {
    std::lock_guard lock(recordingsLock);
    FramehubRecorder* recorder = RecorderOf(handle);
    return recorder && recorder->Running();
}

bool framehub_fpreviewing(FramehubHandle handle) {
    return handle && handle->State() == 1;
}

// Generates one getter per field. The lock is held while the recorder is read, so it cannot be
// replaced meanwhile, and a handle without a recorder yields zero or false.
#define FRAMEHUB_RECORD_FIELD(type, name, expr)          \
    type name(FramehubHandle handle) {                   \
        std::lock_guard lock(recordingsLock);            \
        FramehubRecorder* recorder = RecorderOf(handle); \
        return recorder ? type(recorder->expr) : type(); \
    }

// The file size is in whole units of 1024 bytes, rounded down: 1535 bytes written read as 1.
FRAMEHUB_RECORD_FIELD(uint32_t, framehub_get_framecount, Frames())
FRAMEHUB_RECORD_FIELD(uint32_t, framehub_get_framelimit, FrameLimit())
FRAMEHUB_RECORD_FIELD(uint32_t, framehub_get_timelimit, TimeLimit())
FRAMEHUB_RECORD_FIELD(uint64_t, framehub_get_capstarttime, StartMillis())
FRAMEHUB_RECORD_FIELD(uint64_t, framehub_filesize, BytesWritten() / 1024)
FRAMEHUB_RECORD_FIELD(bool, framehub_record_failed, Failed())
FRAMEHUB_RECORD_FIELD(uint32_t, framehub_get_dropped, Dropped())

#undef FRAMEHUB_RECORD_FIELD

std::u16string framehub_filepath(FramehubHandle handle) {
    std::lock_guard lock(recordingsLock);
    FramehubRecorder* recorder = RecorderOf(handle);
    // The path is converted to a string of its own under the lock, so it stays valid after the
    // recorder is gone.
    return recorder ? registry::Utf8ToUtf16(recorder->Path()) : std::u16string();
}

void framehub_put_frame_callback(FramehubHandle handle, void (*callback)(void* context), void* context) {
    if (handle) handle->SetFrameCallback(callback, context);
}

void framehub_frame_pre(FramehubHandle handle, int install, FramehubFramePreHook hook, void* context) {
    // Removing the hook clears its context too, so the session keeps no pointer the caller may be
    // about to free.
    if (handle) handle->SetFramePreHook(install ? hook : nullptr, install ? context : nullptr);
}

bool framehub_frame_pre_held(FramehubHandle handle) {
    return handle && handle->HasFramePreHook();
}

void framehub_control_framerate(FramehubHandle handle, int everyFrame) {
    if (handle) handle->SetEveryFrame(everyFrame != 0);
}
