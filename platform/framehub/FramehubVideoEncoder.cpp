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
#include <thread>
#include <vector>

namespace {

// Threads for the encoder or bands for the conversion: one for each processor, at most `most`.
int ThreadsUpTo(int most) {
    // The library may report 0 processors when it cannot tell, and the lower bound turns that into
    // one thread.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, most);
}

}  // namespace

FramehubVideoEncoder::~FramehubVideoEncoder() {
    // A file still open is finished properly, but a rate of 0 leaves the frame rate in an AVI
    // header as it was written.
    if (format_) Close(0);
    Release();
}

// Serves both as the end of Close and as the way out of a half-finished open, so every member may
// still be null here. The frame counters are left alone and can be read after closing.
void FramehubVideoEncoder::Release() {
    for (Band& band : bands_)
        sws_freeContext(band.scaler);
    bands_.clear();
    bandThreads_.reset();
    for (AVFrame*& picture : pictures_)
        av_frame_free(&picture);
    pictures_.clear();
    // This only pointed at one of the pictures just freed.
    frame_ = nullptr;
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
    // Drops whatever was open without draining the encoder or writing a trailer, so a recording
    // worth keeping has to go through Close first.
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
    // A negative quality selects uncompressed frames; the 100 passed on merely fills the
    // parameter.
    if (quality < 0)
        return OpenFile(AV_CODEC_ID_RAWVIDEO, grey ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGR24, 100, frameRate);
    // MJPEG carries grey pictures as neutral colour.
    return OpenFile(AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, quality, frameRate);
}

bool FramehubVideoEncoder::OpenFile(int codecId, int pixelFormat, int quality, int frameRate) {
    frames_ = 0;
    muxed_ = 0;
    fragmentFrames_ = 0;
    // With -1 as the last time, the first frame may carry time 0.
    lastMillis_ = -1;
    lastInterval_ = 0;
    // Smaller sizes would become 0 when rounded down to even below.
    if (width_ < 2 || height_ < 2) return false;
    if (avformat_alloc_output_context2(&format_, nullptr, mp4_ ? "mp4" : "avi", path_.c_str()) < 0 ||
        !format_)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AVCodecID(codecId));
    if (!codec) return Release(), false;
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    if (!stream_ || !codec_ || !packet_) return Release(), false;
    // Pictures with halved chroma need even sides, so an odd last column or row is left out: 641 x
    // 481 is written as 640 x 480.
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
    // Integer steps map the quality to the quantiser: 90 gives 1 + 10 * 30 / 99 = 4, and 50 gives
    // 16. The encoder takes it in lambda units and heeds it because of the QSCALE flag.
    codec_->global_quality = FF_QP2LAMBDA * q;
    codec_->gop_size = keyInterval_;
    codec_->thread_count = ThreadsUpTo(kMostEncoderThreads);
    // Has to be set before the encoder opens, since that is when it prepares the header data that
    // the container stores once for the whole file.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec_, codec, nullptr) < 0) return Release(), false;
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = {frameRate, 1};
    if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) return Release(), false;
    // Grey samples are marked as such; untagged 8-bit pictures would need a palette in every frame.
    if (codecId == AV_CODEC_ID_RAWVIDEO && pixelFormat == AV_PIX_FMT_GRAY8)
        stream_->codecpar->codec_tag = MKTAG('Y', '8', '0', '0');
    // Making the first picture now lets a lack of memory fail the opening instead of the first
    // frame.
    if (!WritablePicture()) return Release(), false;
    if (!OpenConversion(pixelFormat)) return Release(), false;
    if (avio_open(&format_->pb, path_.c_str(), AVIO_FLAG_WRITE) < 0) return Release(), false;
    AVDictionary* options = nullptr;
    // Fragments are cut by Mux every kFragmentFrames frames.
    if (mp4_) av_dict_set(&options, "movflags", "frag_custom+empty_moov+default_base_moof", 0);
    const int header = avformat_write_header(format_, &options);
    // Writing the header leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (header < 0) return Release(), false;
    avio_flush(format_->pb);
    return true;
}

AVFrame* FramehubVideoEncoder::WritablePicture() {
    // The encoder keeps references to pictures it is still working on, and such a picture counts
    // as not writable. Reusing only the others keeps frames in flight intact, and the pool grows
    // just as far as the encoder's delay requires.
    for (AVFrame* picture : pictures_)
        if (av_frame_is_writable(picture)) return picture;
    AVFrame* picture = av_frame_alloc();
    if (!picture) return nullptr;
    picture->format = codec_->pix_fmt;
    picture->width = codec_->width;
    picture->height = codec_->height;
    if (av_frame_get_buffer(picture, 0) < 0) {
        av_frame_free(&picture);
        return nullptr;
    }
    pictures_.push_back(picture);
    return picture;
}

bool FramehubVideoEncoder::OpenConversion(int pixelFormat) {
    chromaShift_ = pixelFormat == AV_PIX_FMT_YUV420P || pixelFormat == AV_PIX_FMT_YUVJ420P ? 1 : 0;
    const int height = codec_->height;
    int count = ThreadsUpTo(kMostConversionBands);
    // Rows are split evenly and rounded down to even, with the remainder going to the last band.
    // For 1080 rows and 8 bands that is 134 rows each and 142 in the last. A picture too low for
    // this gets one band.
    const int rows = height / count & ~1;
    if (rows == 0) count = 1;
    for (int i = 0; i < count; ++i) {
        Band band;
        band.firstRow = i * rows;
        band.rows = i + 1 == count ? height - band.firstRow : rows;
        // Source and target sizes are equal, so this only converts colours. Each band has its own
        // context because one context cannot serve several threads at once.
        band.scaler = sws_getContext(codec_->width, band.rows, AV_PIX_FMT_BGR24, codec_->width, band.rows,
                                     AVPixelFormat(pixelFormat), SWS_POINT, nullptr, nullptr, nullptr);
        if (!band.scaler) return false;
        bands_.push_back(band);
    }
    bandThreads_ = std::make_unique<FrameBands>(count);
    return true;
}

void FramehubVideoEncoder::Convert(const uint8_t* bgr, int stride) {
    bandThreads_->Run([&](int index) {
        const Band& band = bands_[size_t(index)];
        const uint8_t* planes[1] = {bgr + ptrdiff_t(stride) * band.firstRow};
        const int strides[1] = {stride};
        uint8_t* out[4] = {};
        // Packed formats have one plane and the loop stops at the first missing one. With halved
        // chroma, a band starting at row 134 writes its chroma from row 67, so no two bands touch
        // the same rows.
        for (int p = 0; p < 4 && frame_->data[p]; ++p)
            out[p] = frame_->data[p] + ptrdiff_t(frame_->linesize[p]) *
                                           (p == 0 ? band.firstRow : band.firstRow >> chromaShift_);
        sws_scale(band.scaler, planes, strides, 0, band.rows, out, frame_->linesize);
    });
}

bool FramehubVideoEncoder::Drain(bool flush) {
    // A null frame tells the encoder that no more will come, and it then gives up the packets it
    // still holds. After that it accepts no further frames.
    if (flush && avcodec_send_frame(codec_, nullptr) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(codec_, packet_);
        // Running out of packets is the normal end: the encoder either wants another frame or has
        // been emptied.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The last frame lasts as long as the one before it, so the file's length counts every frame.
        if (mp4_ && packet_->duration <= 0) packet_->duration = std::max<int64_t>(lastInterval_, 1);
        // The container may have replaced the suggested time base while writing its header, so
        // times are converted for every packet. The duration above is set first because it counts
        // in the encoder's units.
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        if (!Mux()) return false;
    }
}

bool FramehubVideoEncoder::Mux() {
    // One stream with growing times: each packet goes to the file as it comes.
    const int written = av_write_frame(format_, packet_);
    // The packet object is reused for the next receive, so its data is released even when the
    // write failed.
    av_packet_unref(packet_);
    if (written < 0) return false;
    ++muxed_;
    if (mp4_ && ++fragmentFrames_ == kFragmentFrames) {
        fragmentFrames_ = 0;
        // A null packet makes the muxer write out the fragment gathered so far. One that is not
        // yet full at the end is written with the trailer.
        if (av_write_frame(format_, nullptr) < 0) return false;
    }
    // Written bytes leave the program at once, so a killed recording keeps them.
    avio_flush(format_->pb);
    // Write errors are remembered in the output context, so a full disk shows up here even if the
    // muxer call itself succeeded.
    return format_->pb->error >= 0;
}

bool FramehubVideoEncoder::Write(const uint8_t* bgr, int stride, int64_t millis) {
    if (!format_ || !bgr) return false;
    frame_ = WritablePicture();
    if (!frame_) return false;
    Convert(bgr, stride);
    if (mp4_) {
        // Times must grow: two frames in one millisecond get consecutive stamps.
        frame_->pts = std::max(millis, lastMillis_ + 1);
        if (lastMillis_ >= 0) lastInterval_ = frame_->pts - lastMillis_;
        lastMillis_ = frame_->pts;
    } else {
        // AVI time counts in frames, so the arrival time is not used.
        frame_->pts = frames_;
    }
    if (avcodec_send_frame(codec_, frame_) < 0 || !Drain(false)) return false;
    ++frames_;
    return true;
}

bool FramehubVideoEncoder::Close(double framesPerSecond) {
    if (!format_) return false;
    bool ok = Drain(true);
    // The call stands before the test of ok, here and below, so each closing step runs even after
    // an earlier one failed.
    ok = av_write_trailer(format_) >= 0 && ok;
    if (format_->pb) ok = avio_closep(&format_->pb) >= 0 && ok;
    Release();
    // The patch reopens the file by its path, so it has to wait until the muxer has closed it.
    if (!mp4_ && !fixedRate_ && framesPerSecond > 0) ok = PatchAviFrameRate(path_, framesPerSecond) && ok;
    return ok;
}

bool PatchAviFrameRate(const std::string& path, double framesPerSecond) {
    // Written as a negation so that NaN is refused as well.
    if (!(framesPerSecond > 0)) return false;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::vector<uint8_t> head(4096);
    // Shrinks to the bytes actually read, so that a short file is not searched beyond its end.
    head.resize(std::fread(head.data(), 1, head.size(), file));
    auto find = [&head](const char* tag) -> long {
        for (size_t i = 0; i + 4 <= head.size(); ++i)
            if (std::memcmp(head.data() + i, tag, 4) == 0) return long(i);
        return -1;
    };
    const long avih = find("avih");
    const long strh = find("strh");
    // Both fields to be changed must lie within the bytes read, otherwise the file is left as it
    // is.
    bool ok =
        avih >= 0 && strh >= 0 && size_t(strh) + 8 + 28 <= head.size() && size_t(avih) + 12 <= head.size();
    if (ok) {
        // The main header holds microseconds per frame and the stream header a fraction: 25 frames
        // a second become 40000 and 25000 / 1000, 29.97 become 33367 and 29970 / 1000.
        const uint32_t micros = uint32_t(std::lround(1e6 / framesPerSecond));
        const uint32_t scale = 1000;
        const uint32_t rate = uint32_t(std::lround(framesPerSecond * 1000));
        // The 8 skips a chunk's tag and length. The scale lies 20 bytes into the stream header
        // with the rate right behind it, so one seek serves both. Seeking is also required when a
        // file switches from reading to writing.
        ok = std::fseek(file, avih + 8, SEEK_SET) == 0 && std::fwrite(&micros, 4, 1, file) == 1 &&
             std::fseek(file, strh + 8 + 20, SEEK_SET) == 0 && std::fwrite(&scale, 4, 1, file) == 1 &&
             std::fwrite(&rate, 4, 1, file) == 1;
    }
    // Closing writes out what is still buffered, so its result counts, and it happens whether or
    // not the patch succeeded.
    return std::fclose(file) == 0 && ok;
}
