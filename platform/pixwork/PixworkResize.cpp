// PixworkResize.cpp - resizing of 24-bit and deep colour images with OpenCV.
#include <opencv2/imgproc.hpp>

#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/Pixwork.h"

namespace {

int PixworkInterpolation(int method) {
    switch (method) {
        case -1:
        case 3:
            return cv::INTER_AREA;
        case 0:
            return cv::INTER_NEAREST;
        case 2:
            return cv::INTER_CUBIC;
        case 4:
            return cv::INTER_LANCZOS4;
        default:
            return cv::INTER_LINEAR;
    }
}

bool PixworkResizable(const BitmapInfoHeader& h) {
    return h.biCompression == kBiRgb && h.biWidth > 0 && h.biHeight > 0 &&
           (h.biBitCount == 24 || IsDeepRgbBitCount(h.biBitCount));
}

}  // namespace

int32_t pixwork_resizeV1(const uint8_t* source, uint8_t* destination, int method) {
    if (!source || !destination) return -1;
    const BitmapInfoHeader& sh = *DibHeader(source);
    const BitmapInfoHeader& dh = *DibHeader(destination);
    if (!PixworkResizable(sh) || !PixworkResizable(dh) || sh.biBitCount != dh.biBitCount) return -1;
    const int type = sh.biBitCount == 24 ? CV_8UC3 : CV_16UC3;
    try {
        // Both keep their bottom-up order: scaling rows in stored order is the same picture.
        const cv::Mat in(sh.biHeight, sh.biWidth, type, const_cast<uint8_t*>(DibPixels(source)),
                         DibStride(sh));
        cv::Mat out(dh.biHeight, dh.biWidth, type, DibPixels(destination), DibStride(dh));
        cv::resize(in, out, out.size(), 0, 0, PixworkInterpolation(method));
        if (out.data != DibPixels(destination)) return -1;
    } catch (const cv::Exception&) {
        return -1;
    }
    // Samples of deep colour stay within the bits the image uses (bicubic and Lanczos overshoot).
    if (IsDeepRgbBitCount(sh.biBitCount) && sh.biBitCount != 48) {
        const uint16_t top = uint16_t((1u << (sh.biBitCount / 3)) - 1);
        for (int32_t y = 0; y < dh.biHeight; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(DibPixels(destination) + size_t(y) * DibStride(dh));
            for (int32_t i = 0; i < dh.biWidth * 3; ++i)
                if (row[i] > top) row[i] = top;
        }
    }
    return 0;
}
