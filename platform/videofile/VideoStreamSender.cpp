// VideoStreamSender - H.264 encoding and MPEG-TS sending over UDP, RTP or HTTP through libavcodec and
// libavformat.
#include "platform/videofile/VideoStreamSender.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr int kBroadcastPortMax = 65535;
// Seven transport packets fill one datagram below the usual path MTU.
constexpr int kBroadcastDatagram = 1316;
// A receiver gives up after this long without data (microseconds).
constexpr int kBroadcastReadTimeoutUs = 5000000;
// A key frame every ten frames, so a receiver that joins late shows a picture soon.
constexpr int kBroadcastKeyInterval = 10;
constexpr int kBroadcastNominalRate = 25;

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
    {BroadcastScheme::Http, "http://", "mpegts", "http,tcp"},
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
        if (format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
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
    if (http ? !AcceptViewer(url, form.protocols) : !Connect(url, form.protocols)) return Release(), false;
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

bool VideoStreamSender::AcceptViewer(const std::string& url, const char* protocols) {
    if (!server_) {
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", protocols, 0);
        // Listening stays on between viewers, so one that connects meanwhile waits rather than being refused.
        av_dict_set(&options, "listen", "2", 0);
        const int io =
            avio_open2(&server_, url.c_str(), AVIO_FLAG_WRITE, &format_->interrupt_callback, &options);
        av_dict_free(&options);
        if (io < 0) return false;
    }
    // A viewer whose request fails is dropped and the next awaited.
    for (;;) {
        AVIOContext* viewer = nullptr;
        if (avio_accept(server_, &viewer) < 0) return false;
        int step = 0;
        while ((step = avio_handshake(viewer)) > 0) {
        }
        if (step == 0) {
            format_->pb = viewer;
            return true;
        }
        avio_closep(&viewer);
        if (Cancelled(this)) return false;
    }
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
    if (server_) avio_closep(&server_);
}
