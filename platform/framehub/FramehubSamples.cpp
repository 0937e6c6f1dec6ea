// FramehubSamples - readings of the latest live frame: a pixel and the grey statistics of an area.
#include "platform/framehub/FramehubSamples.h"

#include <algorithm>
#include <cmath>

#include "platform/framehub/LiveSession.h"

namespace {

constexpr int32_t kGreyCalibrationFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kGreyCalibrationBadArg = static_cast<int32_t>(0x80070057);

}  // namespace

int32_t FramehubGreyOfBgr(const uint8_t* pixels, int width, int height, int stride, const int32_t area[4],
                          FramehubGreyCalibration* out) {
    if (!pixels || !area || !out || width <= 0 || height <= 0 || stride < width * 3)
        return kGreyCalibrationBadArg;
    // An area reaching past the picture measures only what lies inside it.
    const int left = std::clamp(area[0], 0, width), top = std::clamp(area[1], 0, height);
    const int right = std::clamp(area[2], 0, width), bottom = std::clamp(area[3], 0, height);
    if (right <= left || bottom <= top) return kGreyCalibrationFail;
    uint64_t sum = 0;
    double squares = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* p = pixels + size_t(stride) * size_t(y) + size_t(left) * 3;
        for (int x = left; x < right; ++x, p += 3) {
            const auto grey = unsigned(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]);
            sum += grey;
            squares += double(grey) * grey;
        }
    }
    const double count = double(right - left) * double(bottom - top);
    out->sum = sum;
    out->mean = double(sum) / count;
    out->deviation = std::sqrt(std::max(0.0, squares / count - out->mean * out->mean));
    return 0;
}

int32_t framehub_get_greycalibration(FramehubHandle handle, FramehubGreyCalibration* out,
                                     const int32_t area[4]) {
    if (!handle || !out || !area) return kGreyCalibrationBadArg;
    int32_t result = kGreyCalibrationFail;
    handle->ReadLatestFrame([&](const LiveFrame& frame) {
        result = FramehubGreyOfBgr(frame.pixels.data(), frame.width, frame.height, frame.stride, area, out);
    });
    return result;
}

int32_t framehub_get_pt(FramehubHandle handle, int x, int y, uint16_t rgb[3]) {
    if (!handle || !rgb) return kGreyCalibrationBadArg;
    int32_t result = kGreyCalibrationFail;
    handle->ReadLatestFrame([&](const LiveFrame& frame) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
        const uint8_t* p = frame.pixels.data() + size_t(frame.stride) * size_t(y) + size_t(x) * 3;
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
        result = 0;
    });
    return result;
}
