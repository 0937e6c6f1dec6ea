// FramehubVideoEncoder.h - AVI (MJPEG) and fragmented MP4 files from 24-bit live frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framehub/FrameBands.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Writes 24-bit BGR frames (top row first) into an AVI file with MJPEG frames or into an MP4 file
// cut into fragments, so a file that is cut off still plays up to its last fragment. Each frame's
// colours are converted on several threads, in bands, and the encoder runs on threads of its own.
class FramehubVideoEncoder {
  public:
    FramehubVideoEncoder() = default;
    FramehubVideoEncoder(const FramehubVideoEncoder&) = delete;
    FramehubVideoEncoder& operator=(const FramehubVideoEncoder&) = delete;
    ~FramehubVideoEncoder();

    static constexpr int kDefaultQuality = 90;
    static constexpr int kDefaultKeyInterval = 10;
    // An MP4 fragment holds this many frames and reaches the file when it is full: a file cut off (the
    // program killed, the machine down) loses at most the frames of the fragment being gathered.
    static constexpr int kFragmentFrames = 10;
    // Threads of the encoder, and bands of the colour conversion, at most (fewer on fewer processors).
    static constexpr int kMostEncoderThreads = 12;
    static constexpr int kMostConversionBands = 8;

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
    // Frames whose encoded data was handed to the file; the encoder's threads hold the others.
    int64_t Muxed() const { return muxed_; }

  private:
    bool OpenFile(int codecId, int pixelFormat, int quality, int frameRate);
    // One converter for each band of rows; YUV 4:2:0 bands start at even rows.
    bool OpenConversion(int pixelFormat);
    // A picture the encoder's threads no longer hold, made when all of them are held.
    AVFrame* WritablePicture();
    void Convert(const uint8_t* bgr, int stride);
    bool Drain(bool flush);
    // Hands a packet to the file; an MP4 fragment goes out whenever it is full.
    bool Mux();
    void Release();

    std::string path_;
    bool mp4_ = false;
    bool fixedRate_ = false;
    int keyInterval_ = kDefaultKeyInterval;
    int width_ = 0, height_ = 0;
    int64_t frames_ = 0;
    int64_t muxed_ = 0;
    int fragmentFrames_ = 0;  // packets in the MP4 fragment being gathered
    int64_t lastMillis_ = 0;
    int64_t lastInterval_ = 0;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    std::vector<AVFrame*> pictures_;
    AVFrame* frame_ = nullptr;  // the one of pictures_ being filled
    AVPacket* packet_ = nullptr;
    struct Band {
        SwsContext* scaler = nullptr;
        int firstRow = 0, rows = 0;
    };
    std::vector<Band> bands_;
    int chromaShift_ = 0;  // rows of a chroma plane are this many halvings of the picture's
    std::unique_ptr<FrameBands> bandThreads_;
};

// Sets the frame rate in an AVI file's main and stream headers; false when they are not found.
bool PatchAviFrameRate(const std::string& path, double framesPerSecond);
