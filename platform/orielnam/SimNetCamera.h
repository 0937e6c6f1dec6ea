// SimNetCamera.h - the simulated camera of the network-camera library.
#pragma once

// The simulated network camera of the network-camera library: one camera ("sim://net0") when the
// environment variable ORIELNAM_SIM is 1, colour with white balance by gains (device flag 0x40) and a grid
// of 3 x 2 focus zones, pushing 640 x 480 BGR frames (another size through ORIELNAM_SIM_SIZE, "1000x600")
// with a moving mark at 25 frames a second, or one per exposure when that is longer. ORIELNAM_SIM_FLAGS
// (a number, "0x840") gives other device flags; with 0x8 it takes stills of its capture size; with 0x800 the
// camera keeps a white-balance area of its own (parameters 32 to 35, in its capture size,
// ORIELNAM_SIM_CAPTURE_SIZE "<width>x<height>", else the video size). A one push finishes with the next
// frame, and auto exposure (parameter 11) moves the exposure towards a mean grey of 128; both report the
// parameters they changed through the event callback. It streams H264, H265 or MJPG (parameter 24, an index
// into the codec list of its device record) and drives a lamp (parameter 40, 0..100).

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/orielnam/Orielnam.h"

constexpr const char* kSimNetCameraId = "sim://net0";
// Where the device record keeps the camera's codec list: the count, then up to 64 four-character codes,
// which end where the device flags begin.
constexpr size_t kSimNetCodecCountOffset = 384;
constexpr size_t kSimNetCodecsOffset = 388;
constexpr uint32_t kSimNetCodecCapacity = 64;

class SimNetCamera {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr uint32_t kDeviceFlags = 0x40;
    // Focus-zone columns (bits 16..23) and rows (bits 0..15), the range top of the zone parameter.
    static constexpr int32_t kFocusZoneGrid = (3 << 16) | 2;

    SimNetCamera();
    ~SimNetCamera();

    // The 1672-byte device record.
    const uint8_t* DeviceRecord() const { return record_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t Flags() const { return flags_; }
    int CaptureWidth() const { return captureWidth_; }
    int CaptureHeight() const { return captureHeight_; }
    OrielnamResult StartPush(OrielnamFrameCallback callback, void* context);
    OrielnamResult Stop();
    OrielnamResult GetPara(uint32_t para, int32_t* value) const;
    // Sets a parameter the camera has, inside its range.
    OrielnamResult PutPara(uint32_t para, int32_t value);
    void SetEventCallback(OrielnamEventCallback callback, void* context);
    // The negative turns every sample v of the live frames into 255 - v.
    void SetNegative(bool on) { negative_.store(on); }
    bool Negative() const { return negative_.load(); }
    // With device flag 0x8: an uncompressed BGR still of the capture size, delivered on a thread of its own.
    OrielnamResult CaptureStill(OrielnamStillCallback callback, int32_t type);

  private:
    void Push(OrielnamFrameCallback callback, void* context);
    // The camera's own work between two frames: a pending one push, an auto-exposure step.
    void AdjustBeforeFrame();
    void FinishOnePush();
    void Notify(uint32_t para, int32_t value);
    struct Param {
        int32_t minimum, maximum, defaultValue;
    };
    // The parameter's range when the camera has it.
    bool FindParam(uint32_t para, Param* out) const;

    uint8_t record_[1672] = {};
    int width_ = kWidth, height_ = kHeight;
    int captureWidth_ = kWidth, captureHeight_ = kHeight;
    uint32_t flags_ = kDeviceFlags;
    std::thread thread_;
    std::thread stillThread_;
    std::atomic<bool> running_{false};
    mutable std::mutex valuesLock_;
    std::map<uint32_t, int32_t> values_;
    std::atomic<bool> onePushPending_{false};
    std::atomic<bool> negative_{false};
    // Held while the callback runs, so that replacing it waits for a call in progress.
    std::mutex eventLock_;
    OrielnamEventCallback eventCallback_ = nullptr;
    void* eventContext_ = nullptr;
};

bool SimNetCameraEnabled();
