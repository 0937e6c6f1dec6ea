// Brightness measures of a frame rectangle for automatic exposure.
#include "driver/pipeline/IntensityMeasures.h"

#include <algorithm>
#include <cstring>

#include "driver/core/Log.h"

namespace zv {
namespace {

// Reduces a rectangle of one frame to a single brightness level for automatic exposure. The
// rectangle is first clipped to the frame, and an empty result ends the measure with -1, so the
// later divisions by its area never meet zero. Most of the work is then a plain sum or a mean of
// the brightest samples, averaged at full bit depth, shifted down to 8 bits and limited to 255.
// The device-summed variant reads no pixels and takes its totals from a block behind them.
constexpr uint8_t kPixelFormatVuyy = 6;
constexpr uint8_t kPixelFormatUyvy = 11;
constexpr uint8_t kPixelFormatRaw12Pack = 12;
constexpr uint8_t kPixelFormatRaw10Pack = 19;
constexpr uint8_t kPixelFormatYuv411 = 5;
constexpr uint8_t kPixelFormatYuv444 = 7;
constexpr uint8_t kPixelFormatRgb888 = 8;
constexpr size_t kStatisticsAlign = 16;

// Right and bottom are exclusive. Area is meaningful only once Empty has returned false, as two
// reversed sides would multiply to a positive number.
struct ClippedRect {
    int left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
    int64_t Area() const { return int64_t{right - left} * (bottom - top); }
};

ClippedRect ClipMeasureRect(int width, int height, const int32_t r[4]) {
    return {std::max(r[0], 0), std::max(r[1], 0), std::min(r[2], width), std::min(r[3], height)};
}

// Fills c even when it returns false; the log shows the rectangle as requested, before clipping.
bool ClipOrLog(const char* name, int width, int height, const int32_t r[4], ClippedRect& c) {
    c = ClipMeasureRect(width, height, r);
    if (!c.Empty()) return true;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: bad, w = %d, h = %d, rc = [%d, %d, %d, %d]", name, width, height, r[0], r[1], r[2],
                  r[3]);
    return false;
}

// Takes the unsigned 64-bit value so that the comparison happens before narrowing to int32_t.
int32_t LimitTo255(uint64_t v) {
    return v > 255 ? 255 : static_cast<int32_t>(v);
}

template <typename T>
uint64_t SumRect(int width, int height, const ClippedRect& c, const T* samples) {
    uint64_t sum = 0;
    for (int y = c.top; y < c.bottom; ++y) {
        // Rows are stored bottom up: with height 480, image row 0 is memory row 479. The cast
        // makes the offset a size_t product, which a large frame could overflow as int.
        const T* row = samples + static_cast<size_t>(height - 1 - y) * width;
        for (int x = c.left; x < c.right; ++x)
            sum += row[x];
    }
    return sum;
}

// Builds a histogram in the caller's counters, then walks down from the brightest level until n
// samples are taken. With area 200 and percent 10, n is 20; 5 samples at 255 and 30 at 254 give (5
// * 255 + 15 * 254) / 20 = 254.
template <typename T>
uint64_t PeakMean(int width, int height, const ClippedRect& c, uint8_t percent, uint8_t bitDepth,
                  const T* samples, uint32_t* counts) {
    const uint32_t levels = 1u << bitDepth;
    // The counters are reused scratch space, so old counts have to go before each measure.
    std::memset(counts, 0, levels * sizeof(uint32_t));
    for (int y = c.top; y < c.bottom; ++y) {
        const T* row = samples + static_cast<size_t>(height - 1 - y) * width;
        for (int x = c.left; x < c.right; ++x)
            ++counts[std::min<uint32_t>(row[x], levels - 1)];
    }
    // A small rectangle can round down to no samples at all; at least one keeps the final division
    // valid.
    const uint64_t n = std::max<uint64_t>(1, static_cast<uint64_t>(c.Area()) * percent / 100);
    uint64_t taken = 0, weighted = 0;
    for (uint32_t v = levels; v-- > 0;) {
        // The bin that reaches n contributes only the samples still needed, so exactly n are
        // averaged.
        if (taken + counts[v] >= n) {
            weighted += uint64_t{v} * (n - taken);
            break;
        }
        taken += counts[v];
        weighted += uint64_t{v} * counts[v];
    }
    return weighted / n;
}

// Bytes of pixel data ahead of the device's statistics block.
size_t PixelDataBytes(int width, int height, uint8_t pixelFormat, size_t sampleBytes) {
    const size_t n = static_cast<size_t>(width) * height;
    // Applied to the two packed formats only: 100 pixels take 150 bytes at 12 bits, rounded to
    // 160, and 125 bytes at 10 bits, rounded to 128.
    const auto aligned = [](size_t bytes) {
        return (bytes + kStatisticsAlign - 1) / kStatisticsAlign * kStatisticsAlign;
    };
    if (pixelFormat == kPixelFormatRaw12Pack) return aligned(n * 3 / 2);
    if (pixelFormat == kPixelFormatRaw10Pack) return aligned(n * 10 / 8);
    size_t channels = 1;
    if (pixelFormat == kPixelFormatRgb888) channels = 3;
    if (pixelFormat == kPixelFormatYuv411 || pixelFormat == kPixelFormatVuyy ||
        pixelFormat == kPixelFormatYuv444 || pixelFormat == kPixelFormatUyvy)
        channels = 2;
    return n * channels * sampleBytes;
}

// Assembles the value from its highest byte down, so neither the alignment of p nor the byte order
// of the host matters.
int64_t LittleEndian64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

// The rectangle supplies only the divisor here; the sums come ready from the device, so it should
// describe the area the device summed.
template <typename T>
int32_t AverageIntensityIspT(int width, int height, const int32_t rect[4], uint8_t bitDepth, const T* frame,
                             uint8_t pixelFormat) {
    ClippedRect c;
    if (!ClipOrLog("GetAverageIntensityIsp", width, height, rect, c)) return -1;
    // sizeof(T) takes part in the offset, so the frame pointer's type must match how the samples
    // are stored.
    const auto* block =
        reinterpret_cast<const uint8_t*>(frame) + PixelDataBytes(width, height, pixelFormat, sizeof(T));
    const int64_t red = LittleEndian64(block);
    const int64_t green = LittleEndian64(block + 8);
    const int64_t blue = LittleEndian64(block + 16);
    const double luma = 0.587 * static_cast<double>(green) + 0.299 * static_cast<double>(red) +
                        0.114 * static_cast<double>(blue);
    int64_t v = static_cast<int64_t>(luma) / c.Area();
    // Division rather than a shift, because the value can be negative and is then truncated toward
    // zero. An average of 1600 at 12 bits becomes 100.
    if (bitDepth > 8) v /= int64_t{1} << (bitDepth - 8);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %lld, rgb = %lld, %lld, %lld", "GetAverageIntensityIsp", static_cast<long long>(v),
                  static_cast<long long>(red), static_cast<long long>(green), static_cast<long long>(blue));
    return v > 255 ? 255 : static_cast<int32_t>(v);
}

}  // namespace

int32_t GetAverageIntensityIsp(int width, int height, const int32_t rect[4], uint8_t bitDepth,
                               const uint8_t* frame, uint8_t pixelFormat) {
    return AverageIntensityIspT(width, height, rect, bitDepth, frame, pixelFormat);
}

int32_t GetAverageIntensityIsp(int width, int height, const int32_t rect[4], uint8_t bitDepth,
                               const uint16_t* frame, uint8_t pixelFormat) {
    return AverageIntensityIspT(width, height, rect, bitDepth, frame, pixelFormat);
}

int32_t AvgIntensityByte(int width, int height, const int32_t rect[4], const uint8_t* samples) {
    ClippedRect c{};
    if (!ClipOrLog("AvgIntensityByte", width, height, rect, c)) return -1;
    const uint64_t v = SumRect(width, height, c, samples) / static_cast<uint64_t>(c.Area());
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "AvgIntensityByte", static_cast<uint32_t>(v));
    return LimitTo255(v);
}

int32_t AvgIntensityUshort(int width, int height, const int32_t rect[4], uint8_t bitDepth,
                           const uint16_t* samples) {
    ClippedRect c{};
    if (!ClipOrLog("AvgIntensityUshort", width, height, rect, c)) return -1;
    uint64_t v = SumRect(width, height, c, samples) / static_cast<uint64_t>(c.Area());
    // Scaling after averaging keeps the low bits in the sum: a 12-bit mean of 2048 becomes 128.
    if (bitDepth > 8) v >>= bitDepth - 8;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %lld", "AvgIntensityUshort", static_cast<long long>(v));
    return LimitTo255(v);
}

int32_t PeakAverageIntensityByte(int width, int height, const int32_t rect[4], uint8_t percent,
                                 const uint8_t* samples, uint32_t* counts) {
    ClippedRect c{};
    if (!ClipOrLog("PeakAverageIntensityByte", width, height, rect, c)) return -1;
    // The depth is fixed at 8, so counts must hold 256 entries.
    const uint64_t v = PeakMean(width, height, c, percent, 8, samples, counts);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "PeakAverageIntensityByte", static_cast<uint32_t>(v));
    return LimitTo255(v);
}

int32_t PeakAverageIntensityUshort(int width, int height, const int32_t rect[4], uint8_t percent,
                                   uint8_t bitDepth, const uint16_t* samples, uint32_t* counts) {
    ClippedRect c{};
    if (!ClipOrLog("PeakAverageIntensityUshort", width, height, rect, c)) return -1;
    uint64_t v = PeakMean(width, height, c, percent, bitDepth, samples, counts);
    if (bitDepth > 8) v >>= bitDepth - 8;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "PeakAverageIntensityUshort", static_cast<uint32_t>(v));
    return LimitTo255(v);
}

int32_t AvgIntensityYuv(int width, int height, const int32_t rect[4], const uint8_t* frame,
                        const int32_t table[256], uint8_t pixelFormat) {
    // Clips without the logging helper, so an empty rectangle returns -1 silently.
    const ClippedRect c = ClipMeasureRect(width, height, rect);
    if (c.Empty()) return -1;
    // Signed, since table entries for luma below 16 can be negative. A format other than the two
    // handled below adds nothing and yields 0.
    int64_t sum = 0;
    for (int y = c.top; y < c.bottom; ++y) {
        const uint8_t* row = frame + static_cast<size_t>(height - 1 - y) * width * 2;
        if (pixelFormat == kPixelFormatVuyy) {
            // Groups of V, U, Y0, Y1 cover two pixels; start at the group holding `left`.
            for (int x = c.left & ~1; x < c.right; x += 2) {
                const uint8_t* group = row + 2 * x;
                // An odd left edge falls inside a group, so its first pixel is skipped. Columns 3
                // to 6 exclusive read only the second luma at x = 2 and both at x = 4.
                if (x >= c.left) sum += table[group[2]];
                if (x + 1 < c.right) sum += table[group[3]];
            }
        } else if (pixelFormat == kPixelFormatUyvy) {
            // Luma sits in the odd bytes, so each pixel is addressed directly, without grouping.
            for (int x = c.left; x < c.right; ++x)
                sum += table[row[2 * x + 1]];
        }
    }
    const int64_t v = sum / c.Area();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %llu", "AvgIntensityYuv", static_cast<unsigned long long>(v));
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255));
}

int32_t AvgIntensityGmcy(int width, int height, const int32_t rect[4], const uint8_t* samples) {
    const ClippedRect c = ClipMeasureRect(width, height, rect);
    if (c.Empty()) return -1;
    // Multiplying before dividing keeps the fraction: a sum of 203 over 2 pixels gives 152, while
    // averaging first would give 151.
    const uint64_t v = SumRect(width, height, c, samples) * 3 / 2 / static_cast<uint64_t>(c.Area());
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "AvgIntensityGmcy", static_cast<uint32_t>(v));
    return LimitTo255(v);
}

void FillYuvIntensityTable(int32_t table[256]) {
    // Entry 0 is -18 and entry 255 is 278; the range is limited after averaging, not here.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<int32_t>((i - 16) * 1.164);
}

}  // namespace zv
