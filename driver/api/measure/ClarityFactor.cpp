// ClarityFactor.cpp - the focus measure as the variance of a region's luma, per pixel depth.
#include "driver/api/measure/ClarityFactor.h"

#include <cstddef>

#include "driver/core/ColourLuts.h"

namespace {

// Scores sharpness by reading a rectangle's luma straight from the image. CalcClarityFactor checks
// the arguments and picks the byte or the 16-bit reader, and each reader gives Variance a lambda
// that maps a region row and column to luma. Variance calls it twice per pixel, once for the mean
// and once for the deviations, so no luma is buffered. The readers check no bounds themselves and
// rely on the entry function.
struct Region {
    uint32_t x, y, width, height;
};

// Mean, then the mean squared deviation, each divided by width and then height as the measure is defined;
// `luma(i, j)` is the luma of region row i, column j.
template <typename Luma>
double Variance(const Region& r, Luma luma) {
    double sum = 0;
    for (uint32_t i = 0; i < r.height; ++i)
        for (uint32_t j = 0; j < r.width; ++j)
            sum += luma(i, j);
    const double mean = sum / r.width / r.height;
    double squares = 0;
    for (uint32_t i = 0; i < r.height; ++i)
        for (uint32_t j = 0; j < r.width; ++j) {
            const double d = luma(i, j) - mean;
            squares += d * d;
        }
    return squares / r.width / r.height;
}

double Bytes(const uint8_t* image, uint32_t bits, uint32_t width, const Region& r) {
    const size_t pixelBytes = bits / 8;
    // Adding 3 and clearing the low two bits rounds up to four bytes: 5 pixels of 24 bits take 15
    // bytes, so the pitch is 16.
    const size_t pitch = bits == 32 ? size_t{width} * 4 : (size_t{width} * pixelBytes + 3) & ~size_t{3};
    const LumaSplitTables& tables = LumaSplit();
    return Variance(r, [&](uint32_t i, uint32_t j) -> double {
        const uint8_t* px = image + pitch * (r.y + i) + pixelBytes * (r.x + j);
        return pixelBytes == 1 ? px[0] : tables.r8[px[2]] + tables.g8[px[1]] + tables.b8[px[0]];
    });
}

double Samples16(const uint16_t* image, uint32_t samplesPerPixel, uint32_t width, const Region& r) {
    // The pitch counts samples, not bytes, because the pointer steps in 16-bit units: 5 colour
    // pixels are 15 samples, padded to 16.
    const size_t pitch = (size_t{width} * samplesPerPixel + 1) & ~size_t{1};
    return Variance(r, [&](uint32_t i, uint32_t j) -> double {
        const uint16_t* px = image + pitch * (r.y + i) + size_t{samplesPerPixel} * (r.x + j);
        if (samplesPerPixel == 1) return px[0];
        const double l = 0.587 * px[1] + 0.299 * px[2] + 0.114 * px[0];
        // The fraction is cut off, so colour luma is a whole number like a single sample; 100.299
        // becomes 100.
        return static_cast<uint16_t>(static_cast<int64_t>(l));
    });
}

bool ThreeSamples16(uint32_t bits) {
    return bits == 30 || bits == 33 || bits == 36 || bits == 42 || bits == 48 || bits == 64;
}

}  // namespace

double CalcClarityFactor(const void* image, uint32_t bits, uint32_t width, uint32_t height, uint32_t x,
                         uint32_t y, uint32_t regionWidth, uint32_t regionHeight) {
    const bool bytes = bits == 8 || bits == 24 || bits == 32;
    // The sums are 64-bit so that a large x cannot wrap round to a small value and pass the test.
    if (image == nullptr || regionWidth < 2 || regionHeight < 2 || uint64_t{x} + regionWidth > width ||
        uint64_t{y} + regionHeight > height || (!bytes && bits != 16 && !ThreeSamples16(bits)))
        return -1.0;
    const Region r{x, y, regionWidth, regionHeight};
    if (bytes) return Bytes(static_cast<const uint8_t*>(image), bits, width, r);
    return Samples16(static_cast<const uint16_t*>(image), bits == 16 ? 1 : 3, width, r);
}

double CalcCentredClarityFactor(const void* image, uint32_t bits, uint32_t width, uint32_t height) {
    // A 640 by 480 image gives a 128 by 96 region at 256, 192; a side under 10 pixels gives less
    // than 2 and so -1.0.
    const uint32_t w = width / 5, h = height / 5;
    return CalcClarityFactor(image, bits, width, height, (width - w) / 2, (height - h) / 2, w, h);
}
