// PixworkMat.h - the processing component's view of a packed image as a matrix, and the runners
// that turn a filter's failures into statuses.
#pragma once

#include <opencv2/core.hpp>

#include <new>

#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/Pixwork.h"

namespace pixwork_mat {

constexpr int32_t kFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kBadFormat = static_cast<int32_t>(0x80070057);
constexpr double kEightBitTop = 255.0;

// The pixel rows of an 8-bit grey, 24-bit or deep-colour image as a matrix over the block (rows in
// stored order, which no filter here tells apart from picture order).
inline bool PixelsOf(uint8_t* image, cv::Mat& mat) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (h.biCompression != kBiRgb || h.biWidth <= 0 || h.biHeight <= 0) return false;
    int type = -1;
    if (h.biBitCount == 8 && IsGray8Dib(image)) type = CV_8UC1;
    if (h.biBitCount == 24) type = CV_8UC3;
    if (IsDeepRgbBitCount(h.biBitCount)) type = CV_16UC3;
    if (type < 0) return false;
    mat = cv::Mat(h.biHeight, h.biWidth, type, DibPixels(image), DibStride(h));
    return true;
}

inline double TopOf(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    return IsDeepRgbBitCount(bits) ? double((1u << (bits / 3)) - 1) : kEightBitTop;
}

// Runs `filter` on the image's pixels as 8-bit samples (deep colour scaled down and back up).
template <typename Filter>
int32_t OnEightBits(uint8_t* image, Filter filter) {
    cv::Mat pixels;
    if (!PixelsOf(image, pixels)) return kBadFormat;
    try {
        if (pixels.depth() == CV_8U) {
            cv::Mat out = filter(pixels);
            out.copyTo(pixels);
        } else {
            const double top = TopOf(image);
            cv::Mat eight;
            pixels.convertTo(eight, CV_8U, kEightBitTop / top);
            cv::Mat out = filter(eight);
            out.convertTo(pixels, CV_16U, top / kEightBitTop);
        }
    } catch (const std::bad_alloc&) {
        return kPwxOutOfMemory;
    } catch (const cv::Exception& e) {
        return e.code == cv::Error::StsNoMem ? kPwxOutOfMemory : kFail;
    }
    return 0;
}

// Runs `filter` on the samples as they are (8 or 16 bits).
template <typename Filter>
int32_t OnSamples(uint8_t* image, Filter filter) {
    cv::Mat pixels;
    if (!PixelsOf(image, pixels)) return kBadFormat;
    try {
        const double top = TopOf(image);
        cv::Mat out = filter(pixels, top);
        // Samples of deep colour stay within the bits the image uses.
        if (out.depth() == CV_16U) out = cv::min(out, top);
        out.copyTo(pixels);
    } catch (const std::bad_alloc&) {
        return kPwxOutOfMemory;
    } catch (const cv::Exception& e) {
        return e.code == cv::Error::StsNoMem ? kPwxOutOfMemory : kFail;
    }
    return 0;
}

}  // namespace pixwork_mat
