// VideoStreamSender - H.264 encoding and MPEG-TS sending over UDP, RTP or HTTP through libavcodec and
// libavformat.
#include "platform/videofile/VideoStreamSender.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int kBroadcastPortMax = 65535;
// Seven transport packets fill one datagram below the usual path MTU.
constexpr int kBroadcastDatagram = 1316;
// A receiver gives up after this long without data (microseconds).
constexpr int kBroadcastReadTimeoutUs = 5000000;
// A key frame every ten frames, so a receiver that joins late shows a picture soon.
constexpr int kBroadcastKeyInterval = 10;
constexpr int kBroadcastNominalRate = 25;
// How often a waiting HTTP sender looks whether it was cancelled (milliseconds).
constexpr int kBroadcastPollMs = 100;
// Peers awaiting their request at once: a flood of silent connections drops its oldest, so a real viewer
// that asks at once is never kept out.
constexpr size_t kPendingViewersMax = 32;
// A longer request is no viewer's.
constexpr size_t kViewerRequestMax = 8192;
// The buffer the muxer fills before it hands bytes to the viewer's connection.
constexpr int kViewerBufferBytes = 32768;
constexpr std::string_view kViewerReply =
    "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
constexpr std::string_view kViewerBusyReply = "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n\r\n";

using SteadyClock = std::chrono::steady_clock;

// A peer that connected and has not yet sent its whole request.
struct PendingViewer {
    int socket = -1;
    SteadyClock::time_point deadline;
    std::string request;
};

// Each scheme's text, the muxer that packs the stream for it and the protocols its connection may use.
struct SchemeForm {
    BroadcastScheme scheme;
    std::string_view prefix;
    const char* muxer;
    const char* protocols;
};
constexpr SchemeForm kSchemeForms[] = {
    {BroadcastScheme::Udp, "udp://", "mpegts", "udp"},
    {BroadcastScheme::Rtp, "rtp://", "rtp_mpegts", "rtp,udp"},
    {BroadcastScheme::Http, "http://", "mpegts", nullptr},  // served on a socket of our own
};

const SchemeForm& FormOf(BroadcastScheme scheme) {
    for (const SchemeForm& form : kSchemeForms)
        if (form.scheme == scheme) return form;
    return kSchemeForms[0];
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool IsHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool IsIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// IPv4 group addresses 224.0.0.0 to 239.255.255.255; a receiver binds to the group itself.
bool IsMulticastIpv4(const std::string& host) {
    constexpr int kMulticastFirst = 224, kMulticastLast = 239;
    const size_t dot = host.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 3) return false;
    if (!std::all_of(host.begin(), host.begin() + long(dot),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int first = std::stoi(host.substr(0, dot));
    return first >= kMulticastFirst && first <= kMulticastLast;
}

std::string HostInUrl(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

std::optional<BroadcastAddress> ParseBroadcastAddress(const std::string& text) {
    const SchemeForm* form = nullptr;
    for (const SchemeForm& candidate : kSchemeForms)
        if (StartsWithNoCase(text, candidate.prefix)) form = &candidate;
    if (!form || text.size() <= form->prefix.size()) return std::nullopt;
    const std::string rest = text.substr(form->prefix.size());
    BroadcastAddress address;
    address.scheme = form->scheme;
    size_t portAt = 0;
    if (rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return std::nullopt;
        address.host = rest.substr(1, close - 1);
        if (address.host.empty() || !std::all_of(address.host.begin(), address.host.end(), IsIpv6Char))
            return std::nullopt;
        portAt = close + 2;
    } else {
        const size_t colon = rest.find(':');
        if (colon == std::string::npos || colon == 0) return std::nullopt;
        address.host = rest.substr(0, colon);
        if (!std::all_of(address.host.begin(), address.host.end(), IsHostNameChar)) return std::nullopt;
        portAt = colon + 1;
    }
    // The unspecified addresses stand for every interface.
    if (address.host.find_first_not_of("0.:") == std::string::npos) return std::nullopt;
    const std::string port = rest.substr(portAt);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    address.port = std::stoi(port);
    if (address.port < 1 || address.port > kBroadcastPortMax) return std::nullopt;
    return address;
}

std::string BroadcastAddressText(const BroadcastAddress& address) {
    return std::string(FormOf(address.scheme).prefix) + HostInUrl(address.host) + ":" +
           std::to_string(address.port);
}

std::string BroadcastReceiveUrl(const BroadcastAddress& address) {
    // A viewer connects to an HTTP sender; nothing is bound here.
    if (address.scheme == BroadcastScheme::Http) return BroadcastAddressText(address);
    // Without a local address FFmpeg would listen on every interface.
    const std::string local = IsMulticastIpv4(address.host) ? std::string() : "&localaddr=" + address.host;
    return BroadcastAddressText(address) + "?timeout=" + std::to_string(kBroadcastReadTimeoutUs) +
           "&overrun_nonfatal=1" + local;
}

bool BroadcastPortFree(const BroadcastAddress& address) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found) != 0)
        return false;
    bool free = false;
    if (const int s = socket(found->ai_family, found->ai_socktype, 0); s >= 0) {
        const int reuse = 1;
        // The sender sets the same option, so a port in its closing wait still counts as free.
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        free = bind(s, found->ai_addr, found->ai_addrlen) == 0;
        close(s);
    }
    freeaddrinfo(found);
    return free;
}

int VideoStreamSender::Cancelled(void* sender) {
    const std::atomic<bool>* cancel = static_cast<VideoStreamSender*>(sender)->cancel_;
    return cancel && cancel->load();
}

VideoStreamSender::~VideoStreamSender() {
    Close();
}

void VideoStreamSender::Release() {
    if (scaler_) sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    if (format_) {
        // The viewer's connection is our own socket under a context of our own; any other was opened by
        // FFmpeg.
        if (format_->pb && viewer_ >= 0) {
            av_freep(&format_->pb->buffer);
            avio_context_free(&format_->pb);
        } else if (format_->pb) {
            avio_closep(&format_->pb);
        }
        avformat_free_context(format_);
    }
    if (viewer_ >= 0) close(viewer_);
    viewer_ = -1;
    format_ = nullptr;
    stream_ = nullptr;
}

bool VideoStreamSender::Open(const BroadcastAddress& address, int width, int height) {
    Release();
    width_ = width & ~1;
    height_ = height & ~1;
    lastMillis_ = -1;
    if (width_ < 2 || height_ < 2) return false;
    const SchemeForm& form = FormOf(address.scheme);
    const bool http = address.scheme == BroadcastScheme::Http;
    const std::string url =
        BroadcastAddressText(address) + (http ? "" : "?pkt_size=" + std::to_string(kBroadcastDatagram));
    if (avformat_alloc_output_context2(&format_, nullptr, form.muxer, url.c_str()) < 0 || !format_)
        return false;
    // A viewer that stops reading must not hold a Close that was asked to give up.
    format_->interrupt_callback = {&VideoStreamSender::Cancelled, this};
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) return Release(), false;
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!stream_ || !codec_ || !frame_ || !packet_) return Release(), false;
    codec_->width = width_;
    codec_->height = height_;
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    // Frames carry their arrival time in milliseconds.
    codec_->time_base = {1, 1000};
    codec_->framerate = {kBroadcastNominalRate, 1};
    codec_->gop_size = kBroadcastKeyInterval;
    codec_->max_b_frames = 0;
    codec_->thread_count = 2;
    AVDictionary* codecOptions = nullptr;
    // A live picture: each frame leaves as soon as it is encoded.
    av_dict_set(&codecOptions, "preset", "ultrafast", 0);
    av_dict_set(&codecOptions, "tune", "zerolatency", 0);
    const int opened = avcodec_open2(codec_, codec, &codecOptions);
    av_dict_free(&codecOptions);
    if (opened < 0) return Release(), false;
    stream_->time_base = codec_->time_base;
    if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) return Release(), false;
    frame_->format = codec_->pix_fmt;
    frame_->width = width_;
    frame_->height = height_;
    if (av_frame_get_buffer(frame_, 0) < 0) return Release(), false;
    scaler_ = sws_getContext(width_, height_, AV_PIX_FMT_BGR24, width_, height_, codec_->pix_fmt, SWS_POINT,
                             nullptr, nullptr, nullptr);
    if (!scaler_) return Release(), false;
    if (http ? !AcceptViewer(address) : !Connect(url, form.protocols)) return Release(), false;
    format_->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    if (avformat_write_header(format_, nullptr) < 0) return Release(), false;
    return true;
}

bool VideoStreamSender::Connect(const std::string& url, const char* protocols) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    const int io =
        avio_open2(&format_->pb, url.c_str(), AVIO_FLAG_WRITE, &format_->interrupt_callback, &options);
    av_dict_free(&options);
    return io >= 0;
}

bool VideoStreamSender::Listen(const BroadcastAddress& address) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found) != 0)
        return false;
    listener_ = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    const bool listening =
        listener_ >= 0 && setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) == 0 &&
        bind(listener_, found->ai_addr, found->ai_addrlen) == 0 && listen(listener_, SOMAXCONN) == 0;
    freeaddrinfo(found);
    if (!listening && listener_ >= 0) close(listener_);
    if (!listening) listener_ = -1;
    return listening;
}

// Listening stays on between viewers, so a viewer that connects meanwhile waits rather than being refused.
// Peers are served side by side: each has kViewerRequestSeconds to ask, and the first complete request
// for the stream makes its peer the viewer.
bool VideoStreamSender::AcceptViewer(const BroadcastAddress& address) {
    if (listener_ < 0 && !Listen(address)) return false;
    enum class Step { Wait, Drop, Viewer };
    // Reads what the peer sent so far.
    const auto read = [](PendingViewer& peer, SteadyClock::time_point now) {
        char chunk[1024];
        const ssize_t got = recv(peer.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return now > peer.deadline ? Step::Drop : Step::Wait;
        if (got <= 0) return Step::Drop;
        peer.request.append(chunk, size_t(got));
        if (peer.request.find("\r\n\r\n") == std::string::npos)
            return peer.request.size() > kViewerRequestMax || now > peer.deadline ? Step::Drop : Step::Wait;
        return peer.request.rfind("GET ", 0) == 0 ? Step::Viewer : Step::Drop;
    };
    std::vector<PendingViewer> pending;
    const auto drop = [&pending](size_t at, std::string_view reply) {
        if (!reply.empty()) send(pending[at].socket, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(pending[at].socket);
        pending.erase(pending.begin() + std::ptrdiff_t(at));
    };
    const auto dropAll = [&](std::string_view reply) {
        while (!pending.empty())
            drop(pending.size() - 1, reply);
    };
    std::optional<size_t> chosen;
    while (!chosen && !Cancelled(this)) {
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (const PendingViewer& peer : pending)
            watched.push_back({peer.socket, POLLIN, 0});
        if (poll(watched.data(), watched.size(), kBroadcastPollMs) < 0 && errno != EINTR) break;
        const auto now = SteadyClock::now();
        // From the last, so a dropped peer moves none of those still to look at.
        for (size_t at = pending.size(); at-- > 0 && !chosen;) {
            const Step step = watched[at + 1].revents      ? read(pending[at], now)
                              : now > pending[at].deadline ? Step::Drop
                                                           : Step::Wait;
            if (step == Step::Viewer) chosen = at;
            if (step == Step::Drop) drop(at, {});
        }
        // A peer's request has mostly come with its connection: it is read at once, so a flood of
        // silent peers, of which only the newest are kept, cannot push a real viewer out first.
        while (!chosen && (watched[0].revents & POLLIN)) {
            const int socket = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) break;
            if (pending.size() >= kPendingViewersMax) drop(0, {});
            pending.push_back({socket, now + std::chrono::seconds(kViewerRequestSeconds), {}});
            const Step step = read(pending.back(), now);
            if (step == Step::Viewer) chosen = pending.size() - 1;
            if (step == Step::Drop) drop(pending.size() - 1, {});
        }
    }
    if (!chosen) {
        dropAll({});
        return false;
    }
    viewer_ = pending[*chosen].socket;
    pending.erase(pending.begin() + std::ptrdiff_t(*chosen));
    // One viewer at a time: those who asked meanwhile hear so.
    dropAll(kViewerBusyReply);
    if (!SendAll(kViewerReply.data(), kViewerReply.size())) return false;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kViewerBufferBytes));
    format_->pb = buffer ? avio_alloc_context(buffer, kViewerBufferBytes, 1, this, nullptr,
                                              &VideoStreamSender::SendToViewer, nullptr)
                         : nullptr;
    if (!format_->pb) av_free(buffer);
    return format_->pb != nullptr;
}

bool VideoStreamSender::SendAll(const char* data, size_t size) {
    auto stalledAt = SteadyClock::now() + std::chrono::seconds(kViewerStallSeconds);
    while (size > 0) {
        if (Cancelled(this) || SteadyClock::now() > stalledAt) return false;
        const ssize_t sent = send(viewer_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            size -= size_t(sent);
            stalledAt = SteadyClock::now() + std::chrono::seconds(kViewerStallSeconds);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd writable{viewer_, POLLOUT, 0};
        poll(&writable, 1, kBroadcastPollMs);
    }
    return true;
}

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int VideoStreamSender::SendToViewer(void* sender, const uint8_t* data, int size) {
#else
int VideoStreamSender::SendToViewer(void* sender, uint8_t* data, int size) {
#endif
    return static_cast<VideoStreamSender*>(sender)->SendAll(reinterpret_cast<const char*>(data), size_t(size))
               ? size
               : AVERROR(EPIPE);
}

bool VideoStreamSender::Drain(bool flush) {
    if (flush && avcodec_send_frame(codec_, nullptr) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(codec_, packet_);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        const int written = av_interleaved_write_frame(format_, packet_);
        av_packet_unref(packet_);
        if (written < 0) return false;
    }
}

bool VideoStreamSender::Write(const uint8_t* bgr, int stride, int64_t micros) {
    if (!format_ || !bgr) return false;
    if (av_frame_make_writable(frame_) < 0) return false;
    const uint8_t* planes[1] = {bgr};
    const int strides[1] = {stride};
    sws_scale(scaler_, planes, strides, 0, height_, frame_->data, frame_->linesize);
    // Times must grow: two frames in one millisecond get consecutive stamps.
    frame_->pts = std::max(micros / 1000, lastMillis_ + 1);
    lastMillis_ = frame_->pts;
    return avcodec_send_frame(codec_, frame_) >= 0 && Drain(false);
}

void VideoStreamSender::EndViewer() {
    if (format_) {
        Drain(true);
        av_write_trailer(format_);
    }
    Release();
}

void VideoStreamSender::Close() {
    EndViewer();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
}
