// VideoFilePlayer.cpp - decoding a video file's frames into bitmap blocks for the push callback.
#include "platform/orielnam/VideoFilePlayer.h"

#include <cstring>

namespace {

constexpr int32_t kHeaderBytes = 40;
constexpr uint16_t kFrameBits = 24;
constexpr int64_t kTicksPerMicro = 10;  // the reader's times are in 100-nanosecond units
constexpr OrielnamResult kNotStarted = static_cast<OrielnamResult>(0x8000FFFFu);  // E_UNEXPECTED
constexpr OrielnamResult kEnded = 1;                                              // S_FALSE

void PutU16(uint8_t* at, uint16_t v) {
    std::memcpy(at, &v, sizeof v);
}
void PutU32(uint8_t* at, uint32_t v) {
    std::memcpy(at, &v, sizeof v);
}

}  // namespace

// The caller owns the returned player. When the reader cannot open the file, the new player is
// deleted here, so null leaves nothing to free.
VideoFilePlayer* VideoFilePlayer::Open(const std::string& path) {
    auto* player = new VideoFilePlayer;
    if (player->reader_.Open(path, false) < 0) {
        delete player;
        return nullptr;
    }
    return player;
}

// Only stores the callback: no frame moves until Step is called, and a second call replaces the
// callback without resetting Position.
OrielnamResult VideoFilePlayer::StartPush(OrielnamFrameCallback callback, void* context) {
    std::lock_guard hold(lock_);
    callback_ = callback;
    context_ = context;
    return 0;
}

// Holds lock_ through the callback, so the callback must not call back into this player: the mutex
// is not recursive. The block it gets stays valid at most until the next Step refills block_.
OrielnamResult VideoFilePlayer::Step() {
    std::lock_guard hold(lock_);
    if (!callback_) return kNotStarted;
    int width = 0, height = 0;
    if (!reader_.Next(frame_, &width, &height) || width <= 0 || height <= 0) {
        callback_(context_, nullptr, 0);
        return kEnded;
    }
    const size_t stride = frame_.size() / size_t(height);
    // The zero fill also sets the header fields not written below, among them the compression at
    // offset 16, where 0 means uncompressed.
    block_.assign(kHeaderBytes + frame_.size(), 0);
    uint8_t* header = block_.data();
    PutU32(header, kHeaderBytes);
    PutU32(header + 4, uint32_t(width));
    PutU32(header + 8, uint32_t(height));
    PutU16(header + 12, 1);
    PutU16(header + 14, kFrameBits);
    PutU32(header + 20, uint32_t(frame_.size()));
    // The reader's rows run top-down; bitmap rows run bottom-up.
    for (int y = 0; y < height; ++y)
        std::memcpy(block_.data() + kHeaderBytes + size_t(height - 1 - y) * stride,
                    frame_.data() + size_t(y) * stride, stride);
    ++handedOut_;
    callback_(context_, block_.data(), int32_t(block_.size()));
    return 0;
}

void VideoFilePlayer::Stop() {
    std::lock_guard hold(lock_);  // a callback still running inside Step ends first
    callback_ = nullptr;
    context_ = nullptr;
}

int32_t VideoFilePlayer::Frames() const {
    std::lock_guard hold(lock_);
    // For example, 40,000 microseconds a frame are 400,000 ticks, so a duration of 100,000,000
    // ticks (10 seconds) gives 250 frames. A frame time of 0 must not reach the division.
    const int64_t frameTicks = reader_.FrameMicros() * kTicksPerMicro;
    return frameTicks > 0 ? int32_t(reader_.Duration() / frameTicks) : 0;
}

int32_t VideoFilePlayer::Position() const {
    std::lock_guard hold(lock_);
    return handedOut_;
}
