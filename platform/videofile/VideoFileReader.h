// VideoFileReader.h - video files and streams decoded through libavformat into BGR frames.
#pragma once

// Video files and network streams decoded through libavformat and libavcodec into 24-bit BGR frames.
// Streams may use only the network protocols rtsp, rtp, udp, http(s) and srt; files open as files only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VideoFileReader {
  public:
    VideoFileReader();
    ~VideoFileReader();
    VideoFileReader(const VideoFileReader&) = delete;
    VideoFileReader& operator=(const VideoFileReader&) = delete;

    // While `cancel` reads true, a waiting Open or Next gives up at once.
    void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // The bytes a decoded frame's 24-bit rows may take, as the picture decode budget holds pictures;
    // 0: no limit. A larger video is refused when it opens, and the decoder refuses larger pictures.
    void SetFrameBudget(uint64_t bytes) { frameBudget_ = bytes; }
    // Opens a file (stream false) or a stream URL and decodes its first frame; an HRESULT:
    // 0x80040216 no such file, 0x8004022F not a playable video, 0x80070057 a refused address,
    // 0x80004004 cancelled, 0x800705B4 a stream that gave no picture within kStreamOpenSeconds,
    // 0x8007000E frames larger than the frame budget.
    int32_t Open(const std::string& target, bool stream);
    // The next decoded frame into `pixels` (rows padded to 4 bytes); false at the end or on an error.
    bool Next(std::vector<uint8_t>& pixels, int* width, int* height);
    // Microseconds a frame is shown, from the stream's frame rate (40 ms when it has none).
    int64_t FrameMicros() const { return frameMicros_; }
    // A file's length and the time of the frame Next handed out last, in 100-nanosecond units from
    // the start of the video; 0 when unknown.
    int64_t Duration() const;
    int64_t Position() const { return position_; }
    // Moves to the first frame at or after `position` (100 ns), or to the last frame when the file ends
    // before it; the next call of Next hands that frame out. False when the file cannot be sought.
    bool Seek(int64_t position);
    int Width() const;
    int Height() const;

  private:
    struct Codec;
    std::unique_ptr<Codec> codec_;
    const std::atomic<bool>* cancel_ = nullptr;
    uint64_t frameBudget_ = 0;
    int64_t frameMicros_ = 40000;
    bool firstPending_ = false;
    int64_t position_ = 0;
};

// The longest a stream's opening may take, however its peer behaves: silent, slow or sending only junk.
constexpr int kStreamOpenSeconds = 8;

// Whether a stream address may be opened: one of the network schemes, never file:, pipe: or concat:.
bool IsAllowedStreamUrl(const std::string& url);
