// FramehubRecorder.h - one recording of the live video: bounded frame queue, writer thread, limits.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubVideoEncoder.h"

struct LiveFrame;

// The engine's recording options, which its own dialogs set and it keeps among the user's settings of the
// program (key Framehub\Record): the MP4 encoder's quality and key-frame interval, and where quick
// recordings go and how they are named.
struct FramehubRecordOptions {
    static constexpr int kLowestQuality = 1, kHighestQuality = 100;
    static constexpr int kShortestKeyInterval = 1, kLongestKeyInterval = 250;
    int mp4Quality = 90;
    // Frames from one key frame to the next (the file's fragments hold
    // FramehubVideoEncoder::kFragmentFrames).
    int keyFrameInterval = 10;
    // Empty: the name the program planned; otherwise the prefix, a hyphen and the date and time.
    std::string quickPrefix;
    // Empty: the folder the program planned.
    std::string quickFolder;
    // A sub-folder per day (YYYY-MM-DD).
    bool quickDaily = false;
};
FramehubRecordOptions FramehubGetRecordOptions();
// Keeps the options for the next recordings and stores them; values out of range are brought into it.
void FramehubPutRecordOptions(const FramehubRecordOptions& options);

// One recording: the engine thread offers every new frame; a copy goes into a queue of at most
// kQueueBytes (a full queue drops the frame, so the live video never waits; the drops are counted) and the
// writer thread writes it. The recording ends at its limits, on a failed write or on Stop; `ended` is then
// called once from the writer thread.
class FramehubRecorder {
  public:
    // About twenty frames of 3840 x 2160, half a second of the camera: the writer's slower first frames
    // and a short stall of the disk are waited out, a writer slower than the camera is not.
    static constexpr size_t kQueueBytes = size_t(512) << 20;
    enum Container { Ser, Avi, Mp4 };

    FramehubRecorder(std::string path, Container container, uint32_t timeLimit, uint32_t frameLimit);
    ~FramehubRecorder();
    FramehubRecorder(const FramehubRecorder&) = delete;
    FramehubRecorder& operator=(const FramehubRecorder&) = delete;

    // Opens the file for frames of this size and starts the writer; false when it cannot be created.
    bool Start(int width, int height, std::unique_ptr<FramehubSerSink> ser, std::function<void()> ended);
    // Engine thread: a new frame.
    void Offer(const LiveFrame& frame);
    // Ends the recording and waits for the writer to finish the file.
    void Stop();

    bool Running() const { return running_.load(); }
    bool Failed() const { return failed_.load(); }
    // Frames taken into the recording: written, or queued and written before the file is finished.
    uint32_t Frames() const { return accepted_.load(); }
    // Frames offered while the queue was full.
    uint32_t Dropped() const { return dropped_.load(); }
    // Frames handed to the file so far (the video encoder holds a few more while it works).
    uint32_t Written() const { return written_.load(); }
    uint32_t TimeLimit() const { return timeLimit_; }
    uint32_t FrameLimit() const { return frameLimit_; }
    uint64_t StartMillis() const { return startMillis_; }
    uint64_t BytesWritten() const;
    const std::string& Path() const { return path_; }

  private:
    // An AVI, or an MP4 at the quality and key-frame interval of the engine's options.
    bool OpenVideo(int width, int height);
    struct QueuedFrame {
        std::vector<uint8_t> pixels;
        int stride = 0;
        uint64_t micros = 0;
    };
    void Run();
    bool WriteFrame(const QueuedFrame& frame);
    void Finish();

    std::string path_;
    Container container_;
    uint32_t timeLimit_;
    uint32_t frameLimit_;
    int width_ = 0, height_ = 0;
    uint64_t startMillis_ = 0;
    uint64_t firstMicros_ = 0, lastMicros_ = 0;
    std::unique_ptr<FramehubSerSink> ser_;
    FramehubVideoEncoder video_;
    std::vector<uint8_t> raw_;
    std::function<void()> ended_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<QueuedFrame> queue_;
    size_t queuedBytes_ = 0;                   // under lock_
    std::vector<std::vector<uint8_t>> spare_;  // under lock_: written frames' buffers, used again
    bool closing_ = false;                     // under lock_: no more frames; the writer finishes the file
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    std::atomic<uint32_t> accepted_{0};
    std::atomic<uint32_t> dropped_{0};
    std::atomic<uint32_t> written_{0};
    std::atomic<bool> endedCalled_{false};
};

// Microseconds of the steady clock.
uint64_t FramehubSteadyMicros();
// The 8-bit Bayer mosaic DIB of a 24-bit top-down BGR frame (bottom-up rows, no padding), red and
// green in its top row, then green and blue.
void FramehubBgrToRawDib(const uint8_t* bgr, int width, int height, int stride, std::vector<uint8_t>& dib);
