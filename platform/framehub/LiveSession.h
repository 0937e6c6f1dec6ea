// LiveSession.h - one opened live source of the capture engine and its engine thread.
#pragma once

// One opened live source of the capture engine: the driver camera behind it, the engine thread that
// keeps the latest frame, and the notices it queues for the view.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/framehub/DriverCamera.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FieldCorrection.h"
#include "platform/framehub/FrameMotion.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/NetworkCamera.h"
#include "platform/framehub/UvcDevice.h"
#include "platform/videofile/VideoFileReader.h"

using FramehubPostFn = void (*)(void* window, uint32_t message, intptr_t wParam, intptr_t lParam);

// The latest frame as the driver delivers it: 24-bit BGR rows, top row first, rows padded to 4 bytes.
struct LiveFrame {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t sequence = 0;
    uint64_t arrival = 0;  // microseconds of the steady clock
};

// The pixels of a live frame being drawn, in the layout of LiveFrame.
struct LiveFramePixels {
    const uint8_t* pixels = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t sequence = 0;
};

class LiveSession {
  public:
    LiveSession(void* viewWindow, std::u16string id, int kind, int family);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Opens the camera and starts the engine thread; an HRESULT.
    int32_t Start(uint32_t frameMessage, FramehubPostFn post);
    // A Start waiting on a stream gives up at once; from any thread.
    void CancelStart() { readerCancel_.store(true); }
    // Stops the thread and the camera; the camera stays open.
    void Stop();
    int State() const { return state_.load(); }
    void SetFrozen(bool frozen);

    bool VideoSize(int* width, int* height);
    DriverCamera& Camera() { return camera_; }
    NetworkCamera& Network() { return network_; }
    // Kind 3: the engine's own device behind the handle.
    void SetEngine(std::shared_ptr<EngineDevice> device) { engine_ = std::move(device); }
    // The message an engine device's camera event bits are posted to the view with (0: none).
    void SetEventMessage(uint32_t message) { eventMessage_ = message; }
    // The message a camera event (code, value) is posted to the view with (0: none).
    void SetCameraEventMessage(uint32_t message) { cameraEventMessage_ = message; }
    // Queues a camera event for the view; any thread.
    void PostCameraEvent(intptr_t code, intptr_t value);
    EngineDevice* Engine() const { return engine_.get(); }
    // The dark- and flat-field correction of a network camera or an engine device.
    FieldCorrection& Correction() { return correction_; }
    // Kind 3 without a family: the UVC camera behind the handle.
    void SetUvc(std::unique_ptr<UvcDevice> device) { uvc_ = std::move(device); }
    UvcDevice* Uvc() const { return uvc_.get(); }
    // Kind 3 without a family: the engine turns every sample v of the device's frames into 255 - v.
    void SetUvcNegative(bool on) { uvcNegative_.store(on); }
    bool UvcNegative() const { return uvcNegative_.load(); }
    // Kind 3 without a family: the engine turns the device's frames into their grey levels.
    void SetUvcGrey(bool on) { uvcGrey_.store(on); }
    bool UvcGrey() const { return uvcGrey_.load(); }
    int Kind() const { return kind_; }
    int Family() const { return family_; }
    void* ViewWindow() const { return view_; }

    // Runs `use` on the pixels of the latest frame and marks the frame as drawn. The frame lock is not held
    // while `use` runs, so the engine publishes the next frame meanwhile: a frame published during a draw
    // takes other storage, and the pixels drawn stay as they are until the draw ends. User-interface
    // thread only.
    template <class Use>
    bool DrawLatestFrame(Use&& use) {
        LiveFramePixels frame;
        if (!BeginDraw(frame)) return false;
        use(static_cast<const LiveFramePixels&>(frame));
        EndDraw(frame.sequence);
        return true;
    }
    void SetDisplaySize(int width, int height) {
        displayWidth_.store(width);
        displayHeight_.store(height);
    }
    void DisplaySize(int* width, int* height) const {
        *width = displayWidth_.load();
        *height = displayHeight_.load();
    }
    // Runs `use` on the latest frame under the frame lock without marking it drawn.
    template <class Use>
    bool ReadLatestFrame(Use&& use) const {
        std::lock_guard lock(frameLock_);
        if (latest_.width <= 0 || latest_.height <= 0) return false;
        use(latest_);
        return true;
    }
    // Called on the engine thread, under the frame lock, with every new frame; empty removes it.
    void SetFrameSink(std::function<void(const LiveFrame&)> sink) {
        std::lock_guard lock(frameLock_);
        sink_ = std::move(sink);
    }
    // The same for the broadcast, which runs beside a recording's sink.
    void SetBroadcastSink(std::function<void(const LiveFrame&)> sink) {
        std::lock_guard lock(frameLock_);
        broadcastSink_ = std::move(sink);
    }
    // Called on the engine thread after every new frame, outside the frame lock; null removes it.
    // Removing waits for a call in progress to end.
    void SetFrameCallback(void (*callback)(void*), void* context) {
        std::lock_guard lock(callbackLock_);
        callback_ = callback;
        callbackContext_ = context;
    }
    // Called on the engine thread with every new frame before it is stored; null removes it, waiting
    // for a call in progress to end.
    void SetFramePreHook(FramehubFramePreHook hook, void* context) {
        std::lock_guard lock(preHookLock_);
        preHook_ = hook;
        preHookContext_ = context;
        preHookHeld_ = hook != nullptr;
    }
    // Whether a hook is installed; asked without waiting for a call in progress.
    bool HasFramePreHook() const { return preHookHeld_.load(); }
    // Called on the engine thread with the luminance, red, green and blue counts of every frame of a sam
    // device; null removes it, waiting for a call in progress to end.
    void SetHistogramCallback(void (*callback)(const uint32_t* histograms[4], void* context), void* context) {
        std::lock_guard lock(histogramLock_);
        histogramCallback_ = callback;
        histogramContext_ = context;
    }
    // Hands every new frame to `input` (engine thread) instead of showing it; null removes it, waiting for
    // a call in progress to end.
    void SetFrameInput(void (*input)(void*, const uint8_t*, int32_t, int32_t), void* context) {
        std::lock_guard lock(inputLock_);
        input_ = input;
        inputContext_ = context;
    }
    // The engine's output function: a processed frame of the input's size (`result`, same layout) is
    // shown as the latest frame. Any thread; the context is the session.
    static void ProcessedFrame(void* context, const uint8_t* bits, int32_t width, int32_t height,
                               const uint8_t* result);
    // Whether every delivered frame is wanted (capture-every-frame time-lapse).
    void SetEveryFrame(bool on) { everyFrame_.store(on); }
    bool EveryFrame() const { return everyFrame_.load(); }
    uint64_t FramesReceived() const { return framesReceived_.load(); }
    // The cells that moved since the motion was last taken; the view's next motion notice may then come.
    // User-interface thread.
    uint64_t TakeMotion();
    // Motion notices queued for the view so far.
    uint64_t MotionNotices() const { return motionNotices_.load(); }
    uint64_t FramesDrawn() const;
    // Frames per second received since the previous measurement at least a second ago; each call
    // before that second is over repeats the last value. Negative until a first second has passed.
    // User-interface thread only.
    double MeasuredFrameRate();

    // How the picture is scaled to the view (-1..4, framehub_put_interp).
    void SetInterpolation(int method) { interpolation_.store(method); }
    int Interpolation() const { return interpolation_.load(); }
    // The capture format the program chose for grabs (0 RGB24, 1 RAW, 2 RGB48).
    void SetCaptureFormat(int format) { captureFormat_.store(format); }
    int CaptureFormat() const { return captureFormat_.load(); }

    // The program's trigger mode (0 video, 1 software, 2 external) and its trigger cycle's state.
    void SetTrigger(int mode, int state) { trigger_.store(mode << 8 | (state & 0xFF)); }
    int TriggerMode() const { return trigger_.load() >> 8; }
    int TriggerState() const { return trigger_.load() & 0xFF; }

    // Driver cameras: asks the camera for one still; when it arrives (or after a time-out) `message`
    // goes to the view with wParam 0 (arrived) or 1 (failed) and lParam `type`. An HRESULT; refused
    // while a still is awaited.
    int32_t RequestStill(int type, uint32_t message);
    bool StillAwaited() const { return stillType_.load() >= 0; }
    // Runs `use` on the still that arrived last, under the frame lock.
    template <class Use>
    bool ReadStillFrame(Use&& use) const {
        std::lock_guard lock(frameLock_);
        if (still_.width <= 0 || still_.height <= 0) return false;
        use(still_);
        return true;
    }

    // Kinds 4 (file), 5 (broadcast) and 6 (URL stream): what to open at the start.
    void SetVideoTarget(std::string target) { target_ = std::move(target); }
    // Kind 4: the file's length and the time of the frame shown, in 100-nanosecond units (0 unknown).
    int64_t VideoDuration() const { return videoDuration_.load(); }
    // A position asked for counts from the moment it is asked, so a slider does not jump back meanwhile.
    int64_t VideoPosition() const {
        const int64_t asked = videoSeek_.load();
        return asked >= 0 ? asked : videoPosition_.load();
    }
    // Kind 4: shows the frame at `position` (100 ns). A file that had ended stays paused there.
    bool SeekVideo(int64_t position);
    // Kind 4: the playing speed -4..4 (each step halves or doubles the frame time), and one frame on
    // while paused.
    void SetVideoSpeed(int speed) { videoSpeed_.store(speed); }
    int VideoSpeed() const { return videoSpeed_.load(); }
    void StepVideo() { videoStep_.store(true); }

  private:
    int64_t rateMarkMs_ = -1;
    uint64_t rateMarkFrames_ = 0;
    double measuredRate_ = -1;

    void Run();
    // The start of a draw: the latest frame's pixels, kept from the engine until EndDraw; false when there
    // is no frame.
    bool BeginDraw(LiveFramePixels& frame);
    // The end of a draw of frame `sequence`: marks it drawn, and tells the view at once of a frame that
    // came while it was drawn.
    void EndDraw(uint32_t sequence);
    // Makes `buffer` the latest frame (taking its storage) and announces it; while frozen only when
    // `evenFrozen` (the frame a paused file was sought to).
    void StoreFrame(std::vector<uint8_t>& buffer, int width, int height, bool evenFrozen = false);
    // Makes `buffer` the latest frame (taking its storage) and announces it to the view.
    void PublishFrame(std::vector<uint8_t>& buffer, int width, int height);
    static void NetworkPushed(void* context, const void* frame, int32_t size);
    static void NetworkChanged(void* context, uint32_t para, int32_t value);
    // The driver's camera events, on a thread of the driver: only queued for the view.
    static void DriverAnnounced(uint32_t event, void* context);
    // Kind 4: waits the frame time at the playing speed and shows the file's next frame, or one step of
    // a paused file; always false, as the frame is shown here.
    bool NextFileFrame(std::vector<uint8_t>& buffer, int* width, int* height);
    // The next frame of the source into `buffer`; false when none came.
    bool NextFrame(std::vector<uint8_t>& buffer, int* width, int* height);
    // Engine thread: compares the frame with the one before and tells the view of motion, one notice
    // until the view takes it.
    void NoticeMotion(const std::vector<uint8_t>& buffer, int width, int height);
    // Counts a 24-bit frame's levels for the histogram callback, when there is one.
    void DeliverHistograms(const std::vector<uint8_t>& buffer, int width, int height);
    bool IsVideoSource() const { return kind_ == 4 || kind_ == 5 || kind_ == 6; }
    // Engine thread: takes an awaited still from the camera, or gives up on it after its time-out.
    void CollectStill();
    // Engine thread, kind 4: moves to a position asked for and shows its frame; false when none was asked.
    bool TakeVideoSeek(std::vector<uint8_t>& buffer);
    // Kind 4 after its end: the engine thread runs again, from `position`, in `state`.
    void RestartVideo(int64_t position, int state);

    void* view_;
    std::u16string id_;
    int kind_;
    int family_;
    DriverCamera camera_;
    VideoFileReader reader_;
    // Set, the reader's waits give up: a cancelled start, or a stop that must not wait on a silent stream.
    std::atomic<bool> readerCancel_{false};
    NetworkCamera network_;
    std::shared_ptr<EngineDevice> engine_;
    FieldCorrection correction_;
    std::unique_ptr<UvcDevice> uvc_;
    std::atomic<bool> uvcNegative_{false};
    std::atomic<bool> uvcGrey_{false};
    uint32_t engineFrames_ = 0;
    uint32_t eventMessage_ = 0;
    uint32_t cameraEventMessage_ = 0;
    std::vector<uint8_t> pushed_;
    // The engine thread's next frame; its storage outlives a stop, so a restart (a new resolution or mode)
    // does not fault in a fresh frame.
    std::vector<uint8_t> incoming_;
    std::mutex processedLock_;
    std::vector<uint8_t> processed_;  // a processed frame on its way to `latest_`, under processedLock_
    std::string target_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> state_{0};
    std::atomic<bool> notified_{false};
    std::atomic<uint64_t> framesReceived_{0};
    FrameMotion motion_;  // engine thread
    std::atomic<uint64_t> motionMask_{0};
    std::atomic<bool> motionNoticed_{false};
    std::atomic<uint64_t> motionNotices_{0};
    // Mode and state in one word, so a reader never sees one without the other.
    std::atomic<int> trigger_{0};
    std::atomic<int> displayWidth_{0};
    std::atomic<int> displayHeight_{0};
    std::atomic<int> captureFormat_{0};
    std::atomic<int> interpolation_{-1};
    uint32_t frameMessage_ = 0;
    FramehubPostFn post_ = nullptr;
    mutable std::mutex frameLock_;
    LiveFrame latest_;
    LiveFrame still_;
    std::atomic<int> stillType_{-1};
    uint32_t stillMessage_ = 0;                            // engine thread, set before stillType_
    std::chrono::steady_clock::time_point stillDeadline_;  // the same
    std::vector<uint8_t> stillBuffer_;
    std::function<void(const LiveFrame&)> sink_;
    std::function<void(const LiveFrame&)> broadcastSink_;
    std::mutex callbackLock_;
    void (*callback_)(void*) = nullptr;
    void* callbackContext_ = nullptr;
    std::mutex inputLock_;
    void (*input_)(void*, const uint8_t*, int32_t, int32_t) = nullptr;
    void* inputContext_ = nullptr;
    std::mutex preHookLock_;
    FramehubFramePreHook preHook_ = nullptr;
    void* preHookContext_ = nullptr;
    std::atomic<bool> preHookHeld_{false};
    std::mutex histogramLock_;
    void (*histogramCallback_)(const uint32_t* histograms[4], void* context) = nullptr;
    void* histogramContext_ = nullptr;
    std::atomic<bool> everyFrame_{false};
    std::atomic<int64_t> videoDuration_{0};
    std::atomic<int64_t> videoPosition_{0};
    std::atomic<int64_t> videoSeek_{-1};
    std::atomic<int> videoSpeed_{0};
    std::atomic<bool> videoStep_{false};
    // Under the frame lock: a draw reads the latest frame's pixels; once a frame is published during it,
    // the pixels drawn are in `drawnPixels_` (which otherwise keeps spare storage for that), and a notice the
    // published frame could not post while the view had not yet drawn is owed.
    bool drawing_ = false;
    bool drawnPixelsHeld_ = false;
    bool noticeOwed_ = false;
    std::vector<uint8_t> drawnPixels_;
    uint32_t drawnSequence_ = 0;
    uint64_t framesDrawn_ = 0;
};
