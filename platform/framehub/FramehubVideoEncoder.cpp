// FramehubVideoEncoder - AVI (MJPEG) and fragmented MP4 writing through libavformat and libavcodec.
#include "platform/framehub/FramehubVideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

FramehubVideoEncoder::~FramehubVideoEncoder() {
    if (format_) Close(0);
    Release();
}

void FramehubVideoEncoder::Release() {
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

bool FramehubVideoEncoder::Open(const std::string& path, bool mp4, int width, int height, int quality,
                                int keyInterval) {
    Release();
    path_ = path;
    mp4_ = mp4;
    keyInterval_ = std::max(1, keyInterval);
    width_ = width;
    height_ = height;
    fixedRate_ = false;
    return OpenFile(mp4 ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MJPEG,
                    mp4 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUVJ420P, quality, 25);
}

bool FramehubVideoEncoder::OpenFixedRateAvi(const std::string& path, int width, int height, int quality,
                                            int frameRate, bool grey) {
    Release();
    path_ = path;
    mp4_ = false;
    width_ = width;
    height_ = height;
    fixedRate_ = true;
    keyInterval_ = kDefaultKeyInterval;
    if (frameRate < 1) return false;
    if (quality < 0)
        return OpenFile(AV_CODEC_ID_RAWVIDEO, grey ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGR24, 100, frameRate);
    // MJPEG carries grey pictures as neutral colour.
    return OpenFile(AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, quality, frameRate);
}

bool FramehubVideoEncoder::OpenFile(int codecId, int pixelFormat, int quality, int frameRate) {
    frames_ = 0;
    lastMillis_ = -1;
    lastInterval_ = 0;
    if (width_ < 2 || height_ < 2) return false;
    if (avformat_alloc_output_context2(&format_, nullptr, mp4_ ? "mp4" : "avi", path_.c_str()) < 0 ||
        !format_)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AVCodecID(codecId));
    if (!codec) return Release(), false;
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!stream_ || !codec_ || !frame_ || !packet_) return Release(), false;
    codec_->width = width_ & ~1;
    codec_->height = height_ & ~1;
    codec_->pix_fmt = AVPixelFormat(pixelFormat);
    // MP4 frames carry their arrival time in milliseconds; AVI frames are numbered, and unless the rate
    // is fixed it is written into the header when the file is finished.
    codec_->time_base = mp4_ ? AVRational{1, 1000} : AVRational{1, frameRate};
    codec_->framerate = {frameRate, 1};
    codec_->flags |= AV_CODEC_FLAG_QSCALE;
    // Quality 100 is the finest quantiser (1), quality 1 the coarsest (31).
    const int q = 1 + (100 - std::clamp(quality, 1, 100)) * 30 / 99;
    codec_->global_quality = FF_QP2LAMBDA * q;
    codec_->gop_size = keyInterval_;
    codec_->thread_count = 2;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec_, codec, nullptr) < 0) return Release(), false;
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = {frameRate, 1};
    if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) return Release(), false;
    // Grey samples are marked as such; untagged 8-bit pictures would need a palette in every frame.
    if (codecId == AV_CODEC_ID_RAWVIDEO && pixelFormat == AV_PIX_FMT_GRAY8)
        stream_->codecpar->codec_tag = MKTAG('Y', '8', '0', '0');
    frame_->format = codec_->pix_fmt;
    frame_->width = codec_->width;
    frame_->height = codec_->height;
    if (av_frame_get_buffer(frame_, 0) < 0) return Release(), false;
    scaler_ = sws_getContext(codec_->width, codec_->height, AV_PIX_FMT_BGR24, codec_->width, codec_->height,
                             codec_->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler_) return Release(), false;
    if (avio_open(&format_->pb, path_.c_str(), AVIO_FLAG_WRITE) < 0) return Release(), false;
    AVDictionary* options = nullptr;
    if (mp4_) av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    const int header = avformat_write_header(format_, &options);
    av_dict_free(&options);
    if (header < 0) return Release(), false;
    return true;
}

bool FramehubVideoEncoder::Drain(bool flush) {
    if (flush && avcodec_send_frame(codec_, nullptr) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(codec_, packet_);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The last frame lasts as long as the one before it, so the file's length counts every frame.
        if (mp4_ && packet_->duration <= 0) packet_->duration = std::max<int64_t>(lastInterval_, 1);
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        const int written = av_interleaved_write_frame(format_, packet_);
        av_packet_unref(packet_);
        if (written < 0) return false;
    }
}

bool FramehubVideoEncoder::Write(const uint8_t* bgr, int stride, int64_t millis) {
    if (!format_ || !bgr) return false;
    if (av_frame_make_writable(frame_) < 0) return false;
    const uint8_t* planes[1] = {bgr};
    const int strides[1] = {stride};
    sws_scale(scaler_, planes, strides, 0, codec_->height, frame_->data, frame_->linesize);
    if (mp4_) {
        // Times must grow: two frames in one millisecond get consecutive stamps.
        frame_->pts = std::max(millis, lastMillis_ + 1);
        if (lastMillis_ >= 0) lastInterval_ = frame_->pts - lastMillis_;
        lastMillis_ = frame_->pts;
    } else {
        frame_->pts = frames_;
    }
    if (avcodec_send_frame(codec_, frame_) < 0 || !Drain(false)) return false;
    ++frames_;
    return true;
}

bool FramehubVideoEncoder::Close(double framesPerSecond) {
    if (!format_) return false;
    bool ok = Drain(true);
    ok = av_write_trailer(format_) >= 0 && ok;
    if (format_->pb) ok = avio_closep(&format_->pb) >= 0 && ok;
    Release();
    if (!mp4_ && !fixedRate_ && framesPerSecond > 0) ok = PatchAviFrameRate(path_, framesPerSecond) && ok;
    return ok;
}

bool PatchAviFrameRate(const std::string& path, double framesPerSecond) {
    if (!(framesPerSecond > 0)) return false;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::vector<uint8_t> head(4096);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    auto find = [&head](const char* tag) -> long {
        for (size_t i = 0; i + 4 <= head.size(); ++i)
            if (std::memcmp(head.data() + i, tag, 4) == 0) return long(i);
        return -1;
    };
    const long avih = find("avih");
    const long strh = find("strh");
    bool ok =
        avih >= 0 && strh >= 0 && size_t(strh) + 8 + 28 <= head.size() && size_t(avih) + 12 <= head.size();
    if (ok) {
        const uint32_t micros = uint32_t(std::lround(1e6 / framesPerSecond));
        const uint32_t scale = 1000;
        const uint32_t rate = uint32_t(std::lround(framesPerSecond * 1000));
        ok = std::fseek(file, avih + 8, SEEK_SET) == 0 && std::fwrite(&micros, 4, 1, file) == 1 &&
             std::fseek(file, strh + 8 + 20, SEEK_SET) == 0 && std::fwrite(&scale, 4, 1, file) == 1 &&
             std::fwrite(&rate, 4, 1, file) == 1;
    }
    return std::fclose(file) == 0 && ok;
}
