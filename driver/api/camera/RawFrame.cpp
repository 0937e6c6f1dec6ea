// RawFrame.cpp - in-place crop, unpacking, offset, binning and mosaic conversion of a raw frame.
#include "driver/api/camera/RawFrame.h"

#include "driver/api/camera/DeliveryHeader.h"

#include <algorithm>
#include <cstring>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/SoftwareBin.h"
#include "driver/pipeline/kernels/RawConversions.h"
#include "driver/pipeline/kernels/SimdKernels.h"

namespace {

// Works on a raw frame inside its own buffer: a packed frame is spread to 16-bit samples and its
// defects repaired, then the sensor offset, the binning and the widening follow in that order. The
// offset step reads 16-bit samples, so UnpackPackedFrame has to run before PostProcessRaw on
// packed formats. Cropping closes up the rows and carries the trailer along. The mosaic conversion
// is the exception to in-place work and needs a separate target.
constexpr uint64_t kGmcyFlags = 3ULL << 32;

// Formats whose samples carry the sensor's raw offset: RAW10 to RAW16, RAW12PACK, RAW11 and RAW10PACK.
bool RawOffsetApplies(uint8_t format) {
    // PostProcessRaw subtracts on uint16_t samples, so a format belongs here only if its samples
    // fill 16-bit containers by then.
    return (format >= 1 && format <= 4) || format == 12 || format == 13 || format == 19;
}

// Takes a three-sample window from rows i and i + 2. With a = c = 100, b = 60, A = C = 80, B = 70
// at row 0, column 2: d0 = 40, d2 = 10, y = 310 >> 2 = 77, and the result is 77 + 20 + 20 = 117.
// Source and target must not overlap, because later windows read samples again.
template <typename T>
void GmcyToBayer(const T* s, T* t, uint32_t w, uint32_t h, int32_t top) {
    auto at = [w](uint32_t i, uint32_t j) { return size_t{i} * w + j; };
    // The sums can leave the sample range on both sides, and a bare cast to T would wrap.
    auto clamp = [top](int32_t v) { return static_cast<T>(std::clamp(v, 0, top)); };
    for (uint32_t i = 0; i + 2 < h; ++i) {
        for (uint32_t j = 1; j + 1 < w; ++j) {
            const int32_t a = s[at(i, j - 1)], b = s[at(i, j)], c = s[at(i, j + 1)];
            const int32_t A = s[at(i + 2, j - 1)], B = s[at(i + 2, j)], C = s[at(i + 2, j + 1)];
            const int32_t d0 = ((a + c) >> 1) - b;
            const int32_t d2 = ((A + C) >> 1) - B;
            const int32_t y = (b + c + B + C) >> 2;
            const bool outer = i % 4 == 0 || i % 4 == 3;
            int32_t p = outer ? d2 : d0;
            int32_t q = outer ? d0 : d2;
            // On odd columns centre and neighbours change places in the mosaic, so both
            // differences change sign.
            if (j % 2 == 1) {
                p = -p;
                q = -q;
            }
            int32_t v;
            if (i % 2 == 0 && j % 2 == 0) {
                v = y + (q >> 1) + 2 * p;
            } else if (i % 2 == 1 && j % 2 == 1) {
                v = y - 2 * q - (p >> 1);
            } else {
                v = 2 * y - p + q;
            }
            t[at(i, j)] = clamp(v);
        }
        // Edge samples come from two columns away, which keeps the colour order of the Bayer
        // pattern.
        t[at(i, 0)] = t[at(i, 2)];
        t[at(i, w - 1)] = t[at(i, w - 3)];
    }
    auto copyRow = [&](uint32_t to, uint32_t from) {
        std::memcpy(t + at(to, 0), t + at(from, 0), w * sizeof(T));
    };
    copyRow(0, 2);
    copyRow(1, 3);
    copyRow(h - 2, h - 4);
    copyRow(h - 1, h - 3);
}

// Bits of a format whose samples sit in 16-bit containers below the top bits, or 0.
uint32_t NarrowBits(uint8_t format) {
    const uint32_t bits = PixelKindBits(format);
    return bits > 8 && bits < 16 ? bits : 0;
}

// The camera pipeline's band workers for binning a frame larger than the pipeline shares out; none otherwise.
zv::RowSplit BinSplit(PlBase& params, uint32_t width, uint32_t height) {
    if (!params.HasPipeline() || size_t{width} * height <= kBandedStagePixels) return {};
    BandWorkers& band = params.WithPipeline([](auto& p) -> BandWorkers& { return p.band; });
    if (!band.hasWorkers()) return {};
    return [&band](int rows, const std::function<void(int, int)>& body) {
        // Workers get a first row and a count, the body a half-open range: first 100 and n 50
        // become 100 to 150.
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
}

}  // namespace

void CropInPlace(uint8_t* data, uint32_t width, uint32_t height, uint32_t regionWidth, uint32_t regionHeight,
                 uint32_t x, uint32_t y, uint32_t bytesPerSample, uint32_t trailer) {
    const size_t row = size_t{regionWidth} * bytesPerSample;
    // Rows go in ascending order and may overlap. In a frame 4 samples wide, a 2 x 2 region at (1,
    // 1) moves bytes 5-6 to 0, then 9-10 to 2. The region must lie inside the frame; nothing here
    // checks it.
    for (uint32_t r = 0; r < regionHeight; ++r)
        std::memmove(data + r * row, data + ((size_t{y} + r) * width + x) * bytesPerSample, row);
    // The trailer moves last, since its new place may cover region rows that were still to be
    // read.
    if (trailer != 0)
        std::memmove(data + row * regionHeight, data + size_t{width} * height * bytesPerSample, trailer);
}

void GmcyToBayer8(const uint8_t* source, uint8_t* target, uint32_t w, uint32_t h) {
    GmcyToBayer(source, target, w, h, 255);
}

void GmcyToBayer16(const uint16_t* source, uint16_t* target, uint32_t w, uint32_t h) {
    // Results are held to twelve bits although the containers have sixteen.
    GmcyToBayer(source, target, w, h, 4095);
}

bool HasGmcySensor(uint64_t modelFlags) {
    return (modelFlags & kGmcyFlags) != 0;
}

bool UnpackPackedFrame(PlBase& params, FrameRecord& frame, uint32_t width, uint32_t height) {
    if (frame.pixelFormat == kFormatRaw12Pack) {
        UnpackRaw12(frame.data, frame.trailerSize, width, height, LogOn(USE_SIMD));
    } else if (frame.pixelFormat == kFormatRaw10Pack) {
        UnpackRaw10(frame.data, frame.trailerSize, width, height);
    } else {
        return false;
    }
    // Repair needs 16-bit samples, hence its place after unpacking. Without a 16-bit pipeline or a
    // table for the resolution the frame still counts as unpacked.
    if (params.pipe16 && params.resolution < kDefectTableSlots) {
        const DefectTable& table = params.defects[params.resolution];
        const DefectSource source{table.slot, table.shifted != 0, table.count, table.entries.data()};
        if (table.count > 0)
            PL_FixDefects(*params.pipe16, source, static_cast<int>(width), static_cast<int>(height),
                          reinterpret_cast<uint16_t*>(frame.data), nullptr);
    }
    return true;
}

void PostProcessRaw(PlBase& params, FrameRecord& frame, uint32_t width, uint32_t height, bool widen) {
    const bool colour = (params.model->flag & ModelFlag::kMono) == 0;
    if (params.model->rawOffset != 0 && params.softZeroOffset && RawOffsetApplies(frame.pixelFormat))
        // Samples below the offset end at 0: a wrap-around would turn the darkest pixels the brightest.
        zv::SubtractLevel16(reinterpret_cast<uint16_t*>(frame.data), size_t{width} * height,
                            params.model->rawOffset, LogOn(USE_SIMD));
    if (frame.binFactor > 1)
        SoftwareBin(frame.data, width, height, frame.binFactor, frame.binMode, frame.pixelFormat, colour,
                    BinSplit(params, width, height), LogOn(USE_SIMD));
    const uint32_t bits = NarrowBits(frame.pixelFormat);
    if (!widen || !params.zeroPadding || bits == 0) return;
    // After binning the samples fill only the start of the buffer, so the count comes from the
    // binned size.
    const uint32_t w = BinnedDimension(width, frame.binFactor);
    const uint32_t h = BinnedDimension(height, frame.binFactor);
    // Raw rows follow each other without padding: the whole frame is one run of samples.
    const size_t count = size_t{w} * h;
    // Twelve-bit samples move up by 16 - 12 = 4 bits, which takes 4095 to 65520.
    zv::ScaleTo16Bit(reinterpret_cast<uint16_t*>(frame.data), static_cast<int>(count), 1, 1,
                     16 - static_cast<int>(bits), LogOn(USE_SIMD));
}
