// FramehubVideoEncoder.h - AVI (MJPEG) and fragmented MP4 files from 24-bit live frames.
#pragma once

#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Writes 24-bit BGR frames (top row first) into an AVI file with MJPEG frames or into an MP4 file
// cut into fragments, so a file that is cut off still plays up to its last fragment.
class FramehubVideoEncoder {
  public:
    FramehubVideoEncoder() = default;
    FramehubVideoEncoder(const FramehubVideoEncoder&) = delete;
    FramehubVideoEncoder& operator=(const FramehubVideoEncoder&) = delete;
    ~FramehubVideoEncoder();

    static constexpr int kDefaultQuality = 90;
    // A fragment ends at every key frame: a cut MP4 file loses at most this many frames.
    static constexpr int kDefaultKeyInterval = 10;

    // Creates the file and writes its header; `quality` 1..100 (100 the finest), and for an MP4 file the
    // frames from one key frame to the next.
    bool Open(const std::string& path, bool mp4, int width, int height, int quality = kDefaultQuality,
              int keyInterval = kDefaultKeyInterval);
    // An AVI at a fixed rate of `frameRate` frames per second: MJPEG at `quality` 1..100, or
    // uncompressed when `quality` is negative; `grey` keeps one grey sample per pixel.
    bool OpenFixedRateAvi(const std::string& path, int width, int height, int quality, int frameRate,
                          bool grey);
    // `millis` is the frame's time since the first frame.
    bool Write(const uint8_t* bgr, int stride, int64_t millis);
    // Finishes the file; for an AVI the header's rate becomes frames ÷ seconds when known.
    bool Close(double framesPerSecond);
    bool IsOpen() const { return format_ != nullptr; }
    int64_t Frames() const { return frames_; }

  private:
    bool OpenFile(int codecId, int pixelFormat, int quality, int frameRate);
    bool Drain(bool flush);
    void Release();

    std::string path_;
    bool mp4_ = false;
    bool fixedRate_ = false;
    int keyInterval_ = kDefaultKeyInterval;
    int width_ = 0, height_ = 0;
    int64_t frames_ = 0;
    int64_t lastMillis_ = 0;
    int64_t lastInterval_ = 0;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
};

// Sets the frame rate in an AVI file's main and stream headers; false when they are not found.
bool PatchAviFrameRate(const std::string& path, double framesPerSecond);
