// FramehubSamples - readings of the latest live frame: a pixel and the grey statistics of an area.
#include "platform/framehub/FramehubSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/framehub/LiveSession.h"

namespace {

// Both codes have the top bit set, so as int32_t they are negative and callers can test for a
// result below zero. The first reports that there is nothing to measure, the second that the
// arguments are unusable.
constexpr int32_t kGreyCalibrationFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kGreyCalibrationBadArg = static_cast<int32_t>(0x80070057);

// Sums the grey values `greyAt(row, x)` of the area clipped to a width x height picture; `row(y)` gives
// the bytes of the y-th row from the top.
template <class RowOf, class GreyAt>
int32_t FramehubGreyOfArea(int width, int height, const int32_t area[4], FramehubGreyCalibration* out,
                           RowOf&& row, GreyAt&& greyAt) {
    // An area reaching past the picture measures only what lies inside it.
    const int left = std::clamp(area[0], 0, width), top = std::clamp(area[1], 0, height);
    const int right = std::clamp(area[2], 0, width), bottom = std::clamp(area[3], 0, height);
    // An area wholly outside the picture, or with its edges swapped, clips to nothing. Returning
    // here leaves the output untouched and keeps the pixel count below from being zero.
    if (right <= left || bottom <= top) return kGreyCalibrationFail;
    uint64_t sum = 0;
    // The sum stays an exact integer, while the squares are gathered in floating point.
    double squares = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* p = row(y);
        for (int x = left; x < right; ++x) {
            const unsigned grey = greyAt(p, x);
            sum += grey;
            squares += double(grey) * grey;
        }
    }
    const double count = double(right - left) * double(bottom - top);
    out->sum = sum;
    out->mean = double(sum) / count;
    // The deviation is the root of the mean square less the squared mean. Greys 10 and 20 give
    // mean 15 and 500 / 2 - 225 = 25, so 5. Rounding can push the difference of an even area
    // slightly below zero, which the root would turn into NaN.
    out->deviation = std::sqrt(std::max(0.0, squares / count - out->mean * out->mean));
    return 0;
}

// Takes doubles so that 8-bit and 16-bit samples share one formula. The result is cut, not
// rounded: pure green 255 gives 149.685 and so 149.
unsigned FramehubGreyOfRgb(double red, double green, double blue) {
    return unsigned(0.299 * red + 0.587 * green + 0.114 * blue);
}

}  // namespace

int32_t FramehubGreyOfBgr(const uint8_t* pixels, int width, int height, int stride, const int32_t area[4],
                          FramehubGreyCalibration* out) {
    // The stride may exceed three bytes a pixel, which allows padded rows, but a smaller one would
    // let a row run into the next.
    if (!pixels || !area || !out || width <= 0 || height <= 0 || stride < width * 3)
        return kGreyCalibrationBadArg;
    return FramehubGreyOfArea(
        width, height, area, out, [&](int y) { return pixels + size_t(stride) * size_t(y); },
        [](const uint8_t* row, int x) {
            const uint8_t* p = row + size_t(x) * 3;
            return FramehubGreyOfRgb(p[2], p[1], p[0]);
        });
}

// Clips like FramehubGreyOfArea but reads the pixels itself, because each one is also compared
// with its neighbours.
int32_t FramehubFocusOfBgr(const uint8_t* pixels, int width, int height, int stride, const int32_t area[4],
                           FramehubFocusStats* out) {
    if (!pixels || !area || !out || width <= 0 || height <= 0 || stride < width * 3)
        return kGreyCalibrationBadArg;
    const int left = std::clamp(area[0], 0, width), top = std::clamp(area[1], 0, height);
    const int right = std::clamp(area[2], 0, width), bottom = std::clamp(area[3], 0, height);
    if (right <= left || bottom <= top) return kGreyCalibrationFail;
    // The grey comes back as a signed int, since the differences below can be negative before
    // their absolute value is taken.
    const auto grey = [&](int x, int y) {
        const uint8_t* p = pixels + size_t(stride) * size_t(y) + size_t(x) * 3;
        return int(FramehubGreyOfRgb(p[2], p[1], p[0]));
    };
    uint64_t sum = 0, focus = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int g = grey(x, y);
            sum += uint64_t(g);
            // Looking only right and down counts each neighbouring pair once, and the bounds are
            // those of the area, not of the picture. Greys 10, 20 over 30, 40 give 10 + 10 across
            // and 20 + 20 down, so a focus sum of 60 at luminance 25.
            if (x + 1 < right) focus += uint64_t(std::abs(grey(x + 1, y) - g));
            if (y + 1 < bottom) focus += uint64_t(std::abs(grey(x, y + 1) - g));
        }
    out->luminance = uint32_t(sum / (uint64_t(right - left) * uint64_t(bottom - top)));
    out->focusSum = focus;
    return 0;
}

int32_t framehub_get_focusstats(FramehubHandle handle, const int32_t area[4], FramehubFocusStats* out) {
    if (!handle || !out || !area) return kGreyCalibrationBadArg;
    // The failure code stands unless the callback runs and replaces it. The callback writes to
    // locals of this function, so it has to finish before the read returns.
    int32_t result = kGreyCalibrationFail;
    handle->ReadLatestFrame([&](const LiveFrame& frame) {
        result = FramehubFocusOfBgr(frame.pixels.data(), frame.width, frame.height, frame.stride, area, out);
    });
    return result;
}

int32_t framehub_greycalibration(FramehubGreyCalibration* out, const uint8_t* pixels, int bitCount, int width,
                                 int height, const int32_t area[4], const uint8_t* palette) {
    // All the deep colours share one storage layout of 48 bits a pixel, whatever their nominal
    // depth.
    const bool deep = bitCount == 30 || bitCount == 33 || bitCount == 36 || bitCount == 42 || bitCount == 48;
    if (!out || !pixels || !area || width <= 0 || height <= 0 ||
        (bitCount != 8 && bitCount != 24 && bitCount != 32 && !deep) || (bitCount == 8 && !palette))
        return kGreyCalibrationBadArg;
    const int bitsPerPixel = deep ? 48 : bitCount;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words
    // or 16 bytes.
    const size_t stride = (size_t(bitsPerPixel) * size_t(width) + 31) / 32 * 4;
    // Rows are stored bottom-up; the area counts from the top.
    const auto row = [&](int y) { return pixels + stride * size_t(height - 1 - y); };
    if (bitCount == 8)
        return FramehubGreyOfArea(width, height, area, out, row, [palette](const uint8_t* r, int x) {
            // An index byte reaches at most entry 255, so the palette must hold all 256 entries of
            // four bytes.
            const uint8_t* entry = palette + size_t(r[x]) * 4;
            return FramehubGreyOfRgb(entry[2], entry[1], entry[0]);
        });
    if (deep)
        return FramehubGreyOfArea(width, height, area, out, row, [](const uint8_t* r, int x) {
            uint16_t bgr[3];
            // Copying the six bytes avoids reading 16-bit values through a byte pointer that may
            // not be aligned for them. Greys of these images range up to 65535.
            std::memcpy(bgr, r + size_t(x) * 6, sizeof bgr);
            return FramehubGreyOfRgb(bgr[2], bgr[1], bgr[0]);
        });
    // Three or four bytes a pixel; the fourth is stepped over and never read.
    const size_t bytes = size_t(bitCount / 8);
    return FramehubGreyOfArea(width, height, area, out, row, [bytes](const uint8_t* r, int x) {
        const uint8_t* p = r + size_t(x) * bytes;
        return FramehubGreyOfRgb(p[2], p[1], p[0]);
    });
}

int32_t framehub_get_greycalibration(FramehubHandle handle, FramehubGreyCalibration* out,
                                     const int32_t area[4]) {
    if (!handle || !out || !area) return kGreyCalibrationBadArg;
    // Stays a failure when no frame is read; otherwise FramehubGreyOfBgr decides, including for an
    // area that misses the frame.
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
        // The frame's size is known only inside the callback, so the point is checked here.
        // Leaving early keeps the failure code and the caller's values.
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
        const uint8_t* p = frame.pixels.data() + size_t(frame.stride) * size_t(y) + size_t(x) * 3;
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
        result = 0;
    });
    return result;
}

int32_t framehub_get_pixel(FramehubHandle handle, const int32_t* points, int32_t count, uint16_t* samples,
                           uint16_t* fullScale, void** outSlot) {
    // With a count of zero both arrays may be null; such a call still reports the full scale when
    // there is a frame.
    if (!handle || (count > 0 && (!points || !samples)) || count < 0 || !fullScale)
        return kGreyCalibrationBadArg;
    int32_t written = kGreyCalibrationFail;
    handle->ReadLatestFrame([&](const LiveFrame& frame) {
        // From here on the result is a count, so zero means a frame was there but no point lay
        // inside it.
        written = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = points[2 * i];
            const int32_t y = points[2 * i + 1];
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            const uint8_t* p = frame.pixels.data() + size_t(frame.stride) * size_t(y) + size_t(x) * 3;
            // The slot follows the points written, not the index of the point, so a skipped point
            // leaves no gap. Of (5, 5), (-1, 0) and (7, 2) in a large enough frame, the third
            // lands in samples 3 to 5 and the result is 2.
            uint16_t* out = samples + 3 * size_t(written++);
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
        // The engine keeps its frames as 8-bit BGR.
        *fullScale = UINT8_MAX;
    });
    return written;
}
