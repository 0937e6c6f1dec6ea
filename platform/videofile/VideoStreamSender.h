// VideoStreamSender.h - H.264 in MPEG-TS sent over UDP, RTP or HTTP, and the addresses a broadcast may use.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

extern "C" {
#include <libavformat/version.h>
}

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// How a broadcast travels: MPEG-TS in UDP datagrams, in RTP packets, or over HTTP to a viewer that
// connects to the sender.
enum class BroadcastScheme { Udp, Rtp, Http };

// Where a broadcast goes: "udp://host:port", "rtp://host:port" or "http://host:port", the host an IPv4
// address, a bracketed IPv6 address or a name. An HTTP sender listens on that host and port.
struct BroadcastAddress {
    BroadcastScheme scheme = BroadcastScheme::Udp;
    std::string host;  // without brackets
    int port = 0;
};

// nullopt for another scheme, a missing or unspecified host (0.0.0.0, [::]), a port outside 1..65535,
// or anything after the port (no FFmpeg options come in through the address).
std::optional<BroadcastAddress> ParseBroadcastAddress(const std::string& text);
// "scheme://host:port" as the user writes it.
std::string BroadcastAddressText(const BroadcastAddress& address);
// The address a receiver opens: bound to the given host only, never to every interface, and given up
// after a few seconds without data.
std::string BroadcastReceiveUrl(const BroadcastAddress& address);

// An HTTP peer has this long to send its request, and a viewer that takes no data this long is dropped.
constexpr int kViewerRequestSeconds = 3;
constexpr int kViewerStallSeconds = 5;

// Whether an HTTP sender could listen on the address now.
bool BroadcastPortFree(const BroadcastAddress& address);

// Encodes 24-bit BGR frames (top row first) as H.264 and sends them in MPEG-TS. Odd sizes lose their last
// column or row, as the encoder's colour planes need even sizes.
class VideoStreamSender {
  public:
    VideoStreamSender() = default;
    VideoStreamSender(const VideoStreamSender&) = delete;
    VideoStreamSender& operator=(const VideoStreamSender&) = delete;
    ~VideoStreamSender();

    // While `cancel` reads true, a waiting Open or Write gives up at once.
    void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // Opens the encoder and the connection; false when either fails or the size is below 2 x 2. Over HTTP
    // it listens on the address and waits until a viewer connects and asks for the stream: a peer that
    // sends no complete request within kViewerRequestSeconds is dropped, and while peers wait their
    // turn only the first to ask becomes the viewer.
    bool Open(const BroadcastAddress& address, int width, int height);
    // `micros` is the frame's time since the first frame; false when encoding or sending failed.
    bool Write(const uint8_t* bgr, int stride, int64_t micros);
    // Ends the stream to the current viewer; an HTTP sender goes on listening for the next one.
    void EndViewer();
    // Ends the stream and stops listening.
    void Close();
    bool IsOpen() const { return format_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    static int Cancelled(void* sender);
#if LIBAVFORMAT_VERSION_MAJOR >= 61
    static int SendToViewer(void* sender, const uint8_t* data, int size);
#else
    static int SendToViewer(void* sender, uint8_t* data, int size);
#endif
    bool Connect(const std::string& url, const char* protocols);
    bool Listen(const BroadcastAddress& address);
    bool AcceptViewer(const BroadcastAddress& address);
    // Sends all of `size` bytes to the viewer; false when it took none for kViewerStallSeconds, left, or
    // the sender was cancelled.
    bool SendAll(const char* data, size_t size);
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
    int listener_ = -1;  // an HTTP sender's listening socket, kept between viewers
    int viewer_ = -1;    // the HTTP viewer's connection, written through format_->pb
    const std::atomic<bool>* cancel_ = nullptr;
};
