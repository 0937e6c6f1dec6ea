// IntensityScan.cpp - luma tables, the image's pixel reader and the intensity statistics of a shape.
#include "measure/objects/IntensityScan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/picfile/DibLayout.h"

namespace {

// Reads luma values from a bitmap held in memory and gathers their statistics over a shape. Attach
// checks the block and records its layout, Luma decodes one pixel through Row, and
// ComputeIntensityStats asks Luma for the pixels that the shape's test accepts. The weights come
// from three shared tables, filled once on first use. The reader points into the caller's bytes,
// which must outlive it, and Row and Luma do not check coordinates.
struct LumaTables {
    std::vector<uint16_t> t299, t587, t114;
};

LumaTables& Tables() {
    static LumaTables tables;
    return tables;
}

uint16_t Sample16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

void BuildLumaTables() {
    LumaTables& t = Tables();
    if (!t.t299.empty()) return;
    t.t299.resize(65536), t.t587.resize(65536), t.t114.resize(65536);
    for (uint32_t i = 0; i < 65536; ++i) {
        // Each product is truncated on its own, so the sum can fall below the input: a grey of 255
        // gives 76 + 149 + 29 = 254.
        t.t299[i] = uint16_t(i * 0.299);
        t.t587[i] = uint16_t(i * 0.587);
        t.t114[i] = uint16_t(i * 0.114);
    }
}

uint32_t LumaOf(uint32_t red, uint32_t green, uint32_t blue) {
    BuildLumaTables();
    const LumaTables& t = Tables();
    // The masks keep each index within the 65536 entries.
    return uint32_t(t.t299[red & 0xFFFF]) + t.t587[green & 0xFFFF] + t.t114[blue & 0xFFFF];
}

bool DibLumaReader::Attach(std::span<const uint8_t> dib) {
    *this = DibLumaReader();
    // The reader has been reset by now, so a failed attach leaves none of the previous image
    // behind.
    if (!CheckDib(dib.data(), dib.size())) return false;
    BitmapInfoHeader h;
    // Copied out because the bytes need not be aligned for the header type.
    std::memcpy(&h, dib.data(), sizeof h);
    // The pointers are set only once the whole block is known to fit in the span.
    if (DibBlockSize(h) > dib.size()) return false;
    dib_ = dib.data();
    pixels_ = dib_ + DibPixelOffset(h);
    stride_ = DibStride(h);
    width_ = h.biWidth;
    height_ = int(DibHeight(h));
    bitCount_ = h.biBitCount;
    bottomUp_ = h.biHeight > 0;
    raw_ = IsRawFrameDib(h);
    colours_ = DibColorEntries(h);
    return true;
}

const uint8_t* DibLumaReader::Row(int y) const {
    // A positive height in the header means the bottom row is stored first: with 100 rows, y = 0
    // reads stored row 99.
    size_t stored = bottomUp_ ? size_t(height_ - 1 - y) : size_t(y);
    return pixels_ + stored * stride_;
}

uint32_t DibLumaReader::Luma(int x, int y) const {
    const uint8_t* row = Row(y);
    if (raw_ || IsDeepGreyBitCount(bitCount_)) {
        uint32_t v = bitCount_ > 8 ? Sample16(row + 2 * size_t(x)) : row[x];
        // Grey passes through the same weights as colour, so both share the truncation and stay
        // comparable.
        return LumaOf(v, v, v);
    }
    if (IsDeepRgbBitCount(bitCount_)) {
        const uint8_t* p = row + 6 * size_t(x);
        // Samples are stored blue, green, red, two bytes each with the low byte first.
        return LumaOf(Sample16(p + 4), Sample16(p + 2), Sample16(p));
    }
    if (bitCount_ > 23) {
        // Three or four bytes per pixel in the order blue, green, red; a fourth byte is ignored.
        const uint8_t* p = row + size_t(x) * size_t(bitCount_) / 8;
        return LumaOf(p[2], p[1], p[0]);
    }
    // Palette images: the index is taken out of its byte (several per byte below 8 bits) and
    // kept inside the colour table.
    size_t bit = size_t(x) * size_t(bitCount_);
    uint32_t index = row[bit / 8];
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 shifts byte 1 by 4 and x = 3
    // shifts it by 0.
    if (bitCount_ < 8) index = (index >> (8 - bitCount_ - bit % 8)) & ((1u << bitCount_) - 1);
    if (colours_ == 0) return 0;
    index = std::min(index, colours_ - 1);
    // The table is read directly after the header, four bytes per entry with blue first.
    const uint8_t* entry = dib_ + sizeof(BitmapInfoHeader) + 4 * size_t(index);
    return LumaOf(entry[2], entry[1], entry[0]);
}

bool ComputeIntensityStats(const DibLumaReader& image, const IRect& box, const PixelInside& inside,
                           IntensityStats& stats) {
    stats = IntensityStats{};
    stats.minimum = 0x7FFFFFFF;
    stats.maximum = 0;
    // The box is clipped to the image because Luma checks no bounds; right and bottom are
    // exclusive.
    int left = std::max(box.left, 0), right = std::min(box.right, image.Width());
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, image.Height());
    uint64_t sum = 0;
    uint32_t low = 0x7FFFFFFF, high = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!inside(x, y)) continue;
            uint32_t v = image.Luma(x, y);
            ++stats.count;
            sum += v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    stats.minimum = low;
    stats.maximum = high;
    // Fewer than two pixels leave the mean and deviations at their initial values, though count
    // and extremes are set. With no pixel the minimum stays 0x7FFFFFFF.
    if (stats.count < 2) return false;
    stats.mean = double(sum) / double(stats.count);
    double squares = 0;
    // A second pass, since the deviations need the finished mean; `inside` must answer as it did
    // in the first. Values 2 and 4 give mean 3, squares 2, deviation 1 and sample deviation √2.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!inside(x, y)) continue;
            double d = image.Luma(x, y) - stats.mean;
            squares += d * d;
        }
    stats.stdDev = std::sqrt(squares / double(stats.count));
    stats.sampleStdDev = std::sqrt(squares / double(stats.count - 1));
    return true;
}
