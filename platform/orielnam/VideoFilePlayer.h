// VideoFilePlayer.h - a video file played frame by frame through the library's push callback.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/orielnam/Orielnam.h"
#include "platform/videofile/VideoFileReader.h"

// Opened by Orielnam_Open with "*" and the file's path (UTF-8). Each Step hands the next frame to
// the push callback as one block: a 40-byte bitmap header (24 bits, bottom-up rows) followed by the
// rows; the end of the video is a call with no block. Stop waits for a running callback.
class VideoFilePlayer {
  public:
    // Null when the file cannot be opened as a video.
    static VideoFilePlayer* Open(const std::string& path);

    OrielnamResult StartPush(OrielnamFrameCallback callback, void* context);
    OrielnamResult Step();
    void Stop();
    // Frames of the video (from its length and frame time); 0 when the file tells no length.
    int32_t Frames() const;
    // Frames handed out so far.
    int32_t Position() const;

  private:
    VideoFilePlayer() = default;

    mutable std::mutex lock_;
    VideoFileReader reader_;
    OrielnamFrameCallback callback_ = nullptr;
    void* context_ = nullptr;
    std::vector<uint8_t> frame_;
    std::vector<uint8_t> block_;
    int32_t handedOut_ = 0;
};
