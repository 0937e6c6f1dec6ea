// DibResize.cpp - scaling a part of an 8- or 24-bit DIB into another with the chosen interpolation.
#include "view/DibResize.h"

#include <opencv2/imgproc.hpp>

#include "platform/picfile/DibLayout.h"

namespace {

int InterpolationOf(int method) {
    switch (method) {
        case 0:
            return cv::INTER_NEAREST;
        case 2:
            return cv::INTER_CUBIC;
        case 3:
            return cv::INTER_AREA;
        case 4:
            return cv::INTER_LANCZOS4;
        default:
            return cv::INTER_LINEAR;
    }
}

}  // namespace

int ResizeDibPart(const uint8_t* source, const ViewRect& src, uint8_t* target, int method) {
    if (!source || !target) return -1;
    const BitmapInfoHeader& sh = *DibHeader(source);
    const BitmapInfoHeader& th = *DibHeader(target);
    if (sh.biBitCount != th.biBitCount || (sh.biBitCount != 8 && sh.biBitCount != 24)) return -1;
    if (sh.biHeight <= 0 || th.biHeight <= 0 || th.biWidth <= 0) return -1;
    if (src.IsEmpty() || src.left < 0 || src.top < 0 || src.right > sh.biWidth || src.bottom > sh.biHeight)
        return -1;
    const int type = sh.biBitCount == 8 ? CV_8UC1 : CV_8UC3;
    // Both images keep their bottom-up row order, so the rows scale in stored order.
    cv::Mat whole(sh.biHeight, sh.biWidth, type, const_cast<uint8_t*>(DibPixels(source)), DibStride(sh));
    cv::Mat part = whole(cv::Rect(src.left, src.top, src.Width(), src.Height()));
    cv::Mat out(th.biHeight, th.biWidth, type, DibPixels(target), DibStride(th));
    cv::resize(part, out, out.size(), 0, 0, InterpolationOf(method));
    return 0;
}
