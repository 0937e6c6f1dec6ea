// UvcFrameConvert.h - turns a UVC camera's frames (YUYV, MJPEG, RGB, BGR) into the live path's BGR rows.
#pragma once

// The live path keeps 24-bit BGR rows, top row first, padded to 4 bytes. A UVC camera delivers packed
// YUV 4:2:2, motion-JPEG pictures or packed RGB; one converter per stream keeps the JPEG decoder.

#include <cstddef>
#include <cstdint>
#include <vector>

enum class UvcPixelFormat { Yuyv, Mjpeg, Rgb24, Bgr24 };

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class UvcFrameConverter {
  public:
    UvcFrameConverter(UvcPixelFormat format, int width, int height, int bytesPerLine);
    ~UvcFrameConverter();
    UvcFrameConverter(const UvcFrameConverter&) = delete;
    UvcFrameConverter& operator=(const UvcFrameConverter&) = delete;

    // Converts one delivered frame into `bgr`; false when it is too short, not of the stream's size or
    // cannot be decoded (nothing usable is left in `bgr` then).
    bool Convert(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr);

    static int RowStride(int width) { return (width * 3 + 3) / 4 * 4; }

  private:
    bool ConvertYuyv(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr) const;
    bool ConvertRgb(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr, bool swap) const;
    bool DecodeJpeg(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr);

    UvcPixelFormat format_;
    int width_, height_, bytesPerLine_;
    AVCodecContext* decoder_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::vector<uint8_t> padded_;
};
