// UvcFrameConvert - YUYV, motion JPEG and packed RGB frames of a UVC camera into BGR rows.
#include "platform/framehub/UvcFrameConvert.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Turns one delivered camera frame into 24-bit BGR rows, top row first, each padded to a multiple
// of four bytes. Convert picks the path by the format fixed at construction: YUYV and packed RGB
// are computed directly from the input, while JPEG goes through a libavcodec decoder and then
// libswscale. The decoder, its picture and packet, the scaler and the padded input buffer persist
// between frames, so one converter serves one stream and its calls must not overlap. Each path
// checks the input length before it resizes the output.
uint8_t UvcClampByte(int value) {
    // Colour sums can leave the byte range, and a bare cast would wrap: 260 would become 4 instead
    // of 255.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

UvcFrameConverter::UvcFrameConverter(UvcPixelFormat format, int width, int height, int bytesPerLine)
    : format_(format), width_(width), height_(height), bytesPerLine_(bytesPerLine) {}

// The FFmpeg free functions accept null, so a converter that never saw a JPEG frame is destroyed
// the same way.
UvcFrameConverter::~UvcFrameConverter() {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&decoder_);
}

bool UvcFrameConverter::Convert(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr) {
    // The height check also protects the length tests below, where height_ - 1 is cast to an
    // unsigned type and would wrap for 0.
    if (!data || width_ <= 0 || height_ <= 0) return false;
    switch (format_) {
        case UvcPixelFormat::Yuyv:
            return ConvertYuyv(data, size, bgr);
        case UvcPixelFormat::Rgb24:
            return ConvertRgb(data, size, bgr, true);
        case UvcPixelFormat::Bgr24:
            return ConvertRgb(data, size, bgr, false);
        case UvcPixelFormat::Mjpeg:
            return DecodeJpeg(data, size, bgr);
    }
    return false;
}

// YUV 4:2:2 (Y0 U Y1 V per two pixels), studio range, ITU-R BT.601 colours.
bool UvcFrameConverter::ConvertYuyv(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr) const {
    // A reported line length shorter than the pixels is ignored: width 640 with 0 bytes per line
    // gives 1280.
    const size_t line = static_cast<size_t>(std::max(bytesPerLine_, width_ * 2));
    // The last row may lack its padding. With 640x480 and 1300 bytes per line, 1300 * 479 + 1280 =
    // 623980 bytes are enough.
    if (size < line * static_cast<size_t>(height_ - 1) + static_cast<size_t>(width_) * 2) return false;
    const int stride = RowStride(width_);
    bgr.assign(static_cast<size_t>(stride) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* in = data + line * static_cast<size_t>(y);
        uint8_t* out = bgr.data() + static_cast<size_t>(stride) * y;
        for (int x = 0; x < width_; ++x) {
            // Two neighbouring pixels share one four-byte group and its colour. For x = 5 the
            // group starts at byte 8 and the brightness is its byte 2.
            const uint8_t* pair = in + (x / 2) * 4;
            const int c = 298 * (pair[(x & 1) * 2] - 16);
            const int d = pair[1] - 128, e = pair[3] - 128;
            // The factors are scaled by 256; adding 128 rounds before the shift. White (Y 235, U
            // and V 128) gives c = 65262, and (65262 + 128) >> 8 = 255.
            out[x * 3 + 0] = UvcClampByte((c + 516 * d + 128) >> 8);
            out[x * 3 + 1] = UvcClampByte((c - 100 * d - 208 * e + 128) >> 8);
            out[x * 3 + 2] = UvcClampByte((c + 409 * e + 128) >> 8);
        }
    }
    return true;
}

bool UvcFrameConverter::ConvertRgb(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr,
                                   bool swap) const {
    const size_t line = static_cast<size_t>(std::max(bytesPerLine_, width_ * 3));
    if (size < line * static_cast<size_t>(height_ - 1) + static_cast<size_t>(width_) * 3) return false;
    const int stride = RowStride(width_);
    bgr.assign(static_cast<size_t>(stride) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* in = data + line * static_cast<size_t>(y);
        uint8_t* out = bgr.data() + static_cast<size_t>(stride) * y;
        // Input already in BGR order is copied row by row, because the input line length and the
        // output stride can differ.
        if (!swap) {
            std::memcpy(out, in, static_cast<size_t>(width_) * 3);
            continue;
        }
        for (int x = 0; x < width_; ++x) {
            out[x * 3 + 0] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3 + 0];
        }
    }
    return true;
}

bool UvcFrameConverter::DecodeJpeg(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr) {
    // The upper bound keeps the later cast of the size to int in range.
    if (size < 4 || size > (size_t{1} << 28)) return false;
    if (!decoder_) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        if (!codec) return false;
        decoder_ = avcodec_alloc_context3(codec);
        picture_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!decoder_ || !picture_ || !packet_ || avcodec_open2(decoder_, codec, nullptr) < 0) {
            avcodec_free_context(&decoder_);
            return false;
        }
    }
    // The decoder reads a little past the data, so it gets a zeroed tail.
    padded_.assign(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded_.data(), data, size);
    packet_->data = padded_.data();
    packet_->size = static_cast<int>(size);
    const bool sent = avcodec_send_packet(decoder_, packet_) >= 0;
    // The packet only borrowed padded_, so the pointer is dropped before that buffer is refilled
    // or the packet is freed.
    packet_->data = nullptr;
    packet_->size = 0;
    if (!sent || avcodec_receive_frame(decoder_, picture_) < 0) return false;
    // The picture's own size decides, since the output rows are laid out for the stream's size.
    const bool fits = picture_->width == width_ && picture_->height == height_;
    if (fits) {
        // The scaler is reused while the picture's pixel format stays the same and rebuilt when it
        // changes, as JPEG pictures can differ in chroma layout.
        scaler_ =
            sws_getCachedContext(scaler_, width_, height_, static_cast<AVPixelFormat>(picture_->format),
                                 width_, height_, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
    }
    if (!fits || !scaler_) {
        av_frame_unref(picture_);
        return false;
    }
    const int stride = RowStride(width_);
    bgr.assign(static_cast<size_t>(stride) * height_, 0);
    uint8_t* planes[4] = {bgr.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    const int rows = sws_scale(scaler_, picture_->data, picture_->linesize, 0, height_, planes, strides);
    av_frame_unref(picture_);
    return rows == height_;
}
