// VideoStreamSender.h - H.264 in MPEG-TS sent to a UDP address, and the addresses a broadcast may use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Where a broadcast goes: "udp://host:port", the host an IPv4 address, a bracketed IPv6 address or a name.
struct BroadcastAddress {
    std::string host;  // without brackets
    int port = 0;
};

// nullopt for another scheme, a missing or unspecified host (0.0.0.0, [::]), a port outside 1..65535,
// or anything after the port (no FFmpeg options come in through the address).
std::optional<BroadcastAddress> ParseBroadcastAddress(const std::string& text);
// "udp://host:port" as the user writes it.
std::string BroadcastAddressText(const BroadcastAddress& address);
// The address a receiver opens: bound to the given host only, never to every interface, and given up
// after a few seconds without data.
std::string BroadcastReceiveUrl(const BroadcastAddress& address);

// Encodes 24-bit BGR frames (top row first) as H.264 and sends them in MPEG-TS over UDP. Odd sizes lose
// their last column or row, as the encoder's colour planes need even sizes.
class VideoStreamSender {
  public:
    VideoStreamSender() = default;
    VideoStreamSender(const VideoStreamSender&) = delete;
    VideoStreamSender& operator=(const VideoStreamSender&) = delete;
    ~VideoStreamSender();

    // Opens the encoder and the socket; false when either fails or the size is below 2 x 2.
    bool Open(const BroadcastAddress& address, int width, int height);
    // `micros` is the frame's time since the first frame; false when encoding or sending failed.
    bool Write(const uint8_t* bgr, int stride, int64_t micros);
    void Close();
    bool IsOpen() const { return format_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    bool Drain(bool flush);
    void Release();

    int width_ = 0, height_ = 0;
    int64_t lastMillis_ = -1;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
};
