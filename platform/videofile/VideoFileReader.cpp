// VideoFileReader - demuxing and decoding of video files and streams for the capture engine.
#include "platform/videofile/VideoFileReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

namespace {

// Turns a video file or network address into 24-bit BGR pictures. Open builds a Codec on the side,
// decodes a first picture to prove the video playable, and installs the Codec only on success.
// Next converts the waiting picture, or pulls another through Codec::Decode; Seek leaves its
// picture waiting in the same way, marked by firstPending_. The cancel flag and the frame budget
// are read by Open, so they must be set before it, and the flag must outlive the opened video.
// Nothing here locks, so calls on one reader must not overlap.
constexpr int32_t kVideoNoFile = static_cast<int32_t>(0x80040216);
constexpr int32_t kVideoBadFormat = static_cast<int32_t>(0x8004022F);
constexpr int32_t kVideoBadAddress = static_cast<int32_t>(0x80070057);
constexpr int32_t kVideoCancelled = static_cast<int32_t>(0x80004004);
constexpr int32_t kVideoTimedOut = static_cast<int32_t>(0x800705B4);
constexpr int32_t kVideoTooLarge = static_cast<int32_t>(0x8007000E);
// Bytes of a frame's 24-bit rows per pixel, against which the frame budget is counted.
constexpr uint64_t kFrameBytesPerPixel = 3;
// A stream's single read or write that waits longer than this fails (microseconds).
constexpr const char* kStreamIoTimeoutUs = "5000000";
// Protocols a stream may use, the transports under them included; files use "file" alone.
constexpr const char* kVideoStreamProtocols = "rtsp,rtp,udp,http,https,srt,tcp,tls,crypto,httpproxy";

std::string VideoUrlScheme(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

constexpr AVRational kVideoTicks = {1, 10000000};  // 100-nanosecond units

// Rounds the row's bits up to whole 32-bit words: a width of 5 has 15 bytes of pixels and gets
// (120 + 31) / 32 * 4 = 16.
int VideoRowStride(int width) {
    return (width * 24 + 31) / 32 * 4;
}

// Whether a width x height frame's 24-bit rows fit the budget (0: no limit).
bool FrameFits(int width, int height, uint64_t budget) {
    if (budget == 0) return true;
    // Computed in 64 bits so that huge stated sizes cannot wrap around below the budget. A 1920 x
    // 1080 frame takes 5760 * 1080 = 6220800 bytes. Unknown sizes, zero or negative, count as 0
    // and pass, so Open checks again once more is known.
    const uint64_t stride = (uint64_t(std::max(width, 0)) * 24 + 31) / 32 * 4;
    return stride * uint64_t(std::max(height, 0)) <= budget;
}

}  // namespace

// Shorter than the protocol whitelist on purpose: transports such as tcp and tls may be used
// beneath a stream but not named as its address.
bool IsAllowedStreamUrl(const std::string& url) {
    const std::string scheme = VideoUrlScheme(url);
    for (const char* allowed : {"rtsp", "rtp", "udp", "http", "https", "srt"})
        if (scheme == allowed) return true;
    return false;
}

// Owns the FFmpeg objects of one opened video. Open may give up with it half built, so members
// start out null. It must stay at one heap address, because the interrupt callback holds a pointer
// to it.
struct VideoFileReader::Codec {
    using Clock = std::chrono::steady_clock;
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline = Clock::time_point::max();
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    bool drained = false;

    // The free functions accept null members. The format context goes last, while the cancel flag
    // and deadline that its interrupt callback reads still exist.
    ~Codec() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // FFmpeg asks this while it waits: a cancel, or an opening past its deadline, ends the wait.
    static int Interrupted(void* context) {
        const auto* codec = static_cast<const Codec*>(context);
        return (codec->cancel && codec->cancel->load()) || Clock::now() > codec->deadline;
    }

    // Decodes the next picture into `frame`.
    bool Decode() {
        for (;;) {
            // Pictures are asked for before packets are fed, since one packet may yield several
            // pictures or none. EAGAIN means the decoder wants more input; once drained there is
            // none, so it ends the loop.
            const int got = avcodec_receive_frame(decoder, frame);
            if (got == 0) return true;
            if (got != AVERROR(EAGAIN) || drained) return false;
            const int read = av_read_frame(format, packet);
            // Read errors and a cancelled wait are treated like the end of the file. The null
            // packet makes the decoder release the pictures it still holds back for reordering,
            // and the loop then collects them.
            if (read < 0) {
                drained = true;
                avcodec_send_packet(decoder, nullptr);
                continue;
            }
            const bool ours = packet->stream_index == stream;
            const int sent = ours ? avcodec_send_packet(decoder, packet) : 0;
            // Packets are released whether or not they belong to the chosen stream, and before the
            // error test, so that no return leaves one referenced.
            av_packet_unref(packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
        }
    }
};

// Defined here and not in the header because destroying the unique_ptr needs the complete Codec
// type.
VideoFileReader::VideoFileReader() = default;
VideoFileReader::~VideoFileReader() = default;

int64_t VideoFileReader::Duration() const {
    if (!codec_) return 0;
    // The container's own length, in microseconds, is preferred; the video stream's length in its
    // own time base is the fallback.
    if (codec_->format->duration != AV_NOPTS_VALUE && codec_->format->duration > 0)
        return av_rescale_q(codec_->format->duration, AV_TIME_BASE_Q, kVideoTicks);
    const AVStream* video = codec_->format->streams[codec_->stream];
    return video->duration != AV_NOPTS_VALUE && video->duration > 0
               ? av_rescale_q(video->duration, video->time_base, kVideoTicks)
               : 0;
}

bool VideoFileReader::Seek(int64_t position) {
    if (!codec_) return false;
    const AVStream* video = codec_->format->streams[codec_->stream];
    const int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
    // Positions count from 0 while a stream's timestamps may not. With a time base of 1/90000 and
    // a start of 9000, a position of 10000000 (one second) becomes 99000.
    const int64_t target =
        start + av_rescale_q(std::max<int64_t>(position, 0), kVideoTicks, video->time_base);
    if (av_seek_frame(codec_->format, codec_->stream, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // The flush drops reference pictures from the old position and takes the decoder out of
    // draining, so `drained` has to be cleared along with it.
    avcodec_flush_buffers(codec_->decoder);
    codec_->drained = false;
    // Seeking lands on the key frame before the target: decode on to the target itself, keeping the
    // last frame in case the file ends first.
    AVFrame* kept = av_frame_alloc();
    if (!kept) return false;
    bool got = false;
    while (codec_->Decode()) {
        got = true;
        // A picture without a timestamp cannot be compared with the target, so it is accepted as
        // it is.
        if (codec_->frame->best_effort_timestamp == AV_NOPTS_VALUE ||
            codec_->frame->best_effort_timestamp >= target)
            break;
        // av_frame_move_ref overwrites its destination without releasing it, so the previously
        // kept picture is released first.
        av_frame_unref(kept);
        av_frame_move_ref(kept, codec_->frame);
    }
    // When decoding ends before the target, the shared frame is empty (width 0) and the last
    // picture sits in `kept`; it is moved back for Next to hand out.
    if (codec_->frame->width <= 0 && kept->width > 0) av_frame_move_ref(codec_->frame, kept);
    av_frame_free(&kept);
    firstPending_ = got && codec_->frame->width > 0;
    return firstPending_;
}

int VideoFileReader::Width() const {
    return codec_ && codec_->decoder ? codec_->decoder->width : 0;
}

int VideoFileReader::Height() const {
    return codec_ && codec_->decoder ? codec_->decoder->height : 0;
}

int32_t VideoFileReader::Open(const std::string& target, bool stream) {
    // The old video is closed before the new target is looked at, so a failed Open leaves the
    // reader without one.
    codec_.reset();
    std::string address;
    if (stream) {
        if (!IsAllowedStreamUrl(target)) return kVideoBadAddress;
        address = target;
    } else {
        struct stat info {};
        if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return kVideoNoFile;
        // The "file:" prefix keeps a path with a colon from naming another protocol.
        address = "file:" + target;
    }
    auto codec = std::make_unique<Codec>();
    codec->cancel = cancel_;
    if (stream) codec->deadline = Codec::Clock::now() + std::chrono::seconds(kStreamOpenSeconds);
    codec->format = avformat_alloc_context();
    if (!codec->format) return kVideoBadFormat;
    // Set before the opening, so that connecting can already be interrupted. The pointer stays
    // good when the unique_ptr is moved into codec_ later, as the object itself does not move.
    codec->format->interrupt_callback = {&Codec::Interrupted, codec.get()};
    // A failure that came from the interrupt is told as what it was.
    const auto failed = [&codec](int32_t otherwise) {
        // Cancelling wins over the deadline. Files keep the deadline at its maximum and never
        // report a timeout.
        if (codec->cancel && codec->cancel->load()) return kVideoCancelled;
        return Codec::Clock::now() > codec->deadline ? kVideoTimedOut : otherwise;
    };
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", stream ? kVideoStreamProtocols : "file", 0);
    if (stream) av_dict_set(&options, "rw_timeout", kStreamIoTimeoutUs, 0);
    // On failure this frees the context and nulls the pointer, so the destructor has nothing left
    // to close.
    const int opened = avformat_open_input(&codec->format, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return failed(opened == AVERROR(ENOENT) ? kVideoNoFile : kVideoBadFormat);
    // Sizes the container states before the probe (which may leave them unknown when it is refused).
    const auto statesTooLarge = [&codec, this] {
        for (unsigned i = 0; i < codec->format->nb_streams; ++i) {
            const AVCodecParameters* stream = codec->format->streams[i]->codecpar;
            if (stream->codec_type == AVMEDIA_TYPE_VIDEO &&
                !FrameFits(stream->width, stream->height, frameBudget_))
                return true;
        }
        return false;
    };
    // Checked before probing, because probing may decode pictures and allocate memory for them.
    if (statesTooLarge()) return kVideoTooLarge;
    // The decoders that probe the streams, and the one that plays, decode no larger picture than fits.
    const uint64_t maxPixels =
        frameBudget_ != 0 ? std::max<uint64_t>(frameBudget_ / kFrameBytesPerPixel, 1) : 0;
    // A budget of 6220800 bytes allows 2073600 pixels, exactly 1920 x 1080. The minimum of 1 keeps
    // a tiny budget from turning into "no limit".
    const std::string maxPixelsText = std::to_string(maxPixels);
    std::vector<AVDictionary*> probeOptions(codec->format->nb_streams, nullptr);
    for (AVDictionary*& probe : probeOptions)
        if (maxPixels != 0) av_dict_set(&probe, "max_pixels", maxPixelsText.c_str(), 0);
    const int probed =
        avformat_find_stream_info(codec->format, probeOptions.empty() ? nullptr : probeOptions.data());
    for (AVDictionary*& probe : probeOptions)
        av_dict_free(&probe);
    // Probing may have filled in sizes that were unknown. This comes before the probe's own error
    // so that an oversized video is reported as too large.
    if (statesTooLarge()) return kVideoTooLarge;
    if (probed < 0) return failed(kVideoBadFormat);
    const AVCodec* decoder = nullptr;
    codec->stream = av_find_best_stream(codec->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (codec->stream < 0 || !decoder) return kVideoBadFormat;
    codec->decoder = avcodec_alloc_context3(decoder);
    const AVStream* video = codec->format->streams[codec->stream];
    if (!codec->decoder || avcodec_parameters_to_context(codec->decoder, video->codecpar) < 0)
        return kVideoBadFormat;
    if (maxPixels != 0) codec->decoder->max_pixels = int64_t(maxPixels);
    if (avcodec_open2(codec->decoder, decoder, nullptr) < 0) return kVideoBadFormat;
    codec->frame = av_frame_alloc();
    codec->packet = av_packet_alloc();
    if (!codec->frame || !codec->packet || !codec->Decode()) return failed(kVideoBadFormat);
    if (codec->frame->width <= 0 || codec->frame->height <= 0) return failed(kVideoBadFormat);
    // The pixel limit ignores row padding, and the real picture may differ from the stated size,
    // so the decoded frame is measured too.
    if (!FrameFits(codec->frame->width, codec->frame->height, frameBudget_)) return kVideoTooLarge;
    // Once a picture came, frames are awaited as long as each read allows.
    codec->deadline = Codec::Clock::time_point::max();
    const AVRational rate = av_guess_frame_rate(codec->format, const_cast<AVStream*>(video), nullptr);
    // 30000/1001 frames per second gives 33366 microseconds. The clamp keeps odd rates between 1
    // ms and 1 s.
    if (rate.num > 0 && rate.den > 0)
        frameMicros_ = std::clamp<int64_t>(int64_t{1000000} * rate.den / rate.num, 1000, 1000000);
    codec_ = std::move(codec);
    firstPending_ = true;
    return 0;
}

bool VideoFileReader::Next(std::vector<uint8_t>& pixels, int* width, int* height) {
    if (!codec_) return false;
    // A picture left by Open or Seek is used up first; decoding here as well would skip it.
    if (!firstPending_ && !codec_->Decode()) return false;
    firstPending_ = false;
    AVFrame* f = codec_->frame;
    const int w = f->width, h = f->height;
    const AVStream* video = codec_->format->streams[codec_->stream];
    if (f->best_effort_timestamp != AV_NOPTS_VALUE)
        position_ = av_rescale_q(
            f->best_effort_timestamp - (video->start_time != AV_NOPTS_VALUE ? video->start_time : 0),
            video->time_base, kVideoTicks);
    // The converter is reused while size and pixel format stay the same and replaced when they
    // change in mid-stream. Source and target sizes are equal, so the cheap point filter loses
    // nothing in scaling.
    codec_->scaler = sws_getCachedContext(codec_->scaler, w, h, static_cast<AVPixelFormat>(f->format), w, h,
                                          AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
    if (!codec_->scaler) return false;
    const int stride = VideoRowStride(w);
    pixels.resize(static_cast<size_t>(stride) * static_cast<size_t>(h));
    // BGR24 is a packed format, so only the first plane and stride are used; the stride passed on
    // must match the padding that `pixels` was sized for.
    uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(codec_->scaler, f->data, f->linesize, 0, h, planes, strides);
    *width = w;
    *height = h;
    return true;
}
