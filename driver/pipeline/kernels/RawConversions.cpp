// RawConversions.cpp - unpacking, dark subtraction and defect repair of whole raw frames.
#include "driver/pipeline/kernels/RawConversions.h"

#include <cstring>

#include "driver/pipeline/kernels/SimdKernels.h"

namespace {

// Converts raw frames in place: packed samples are widened to 16 bits, a dark table is subtracted,
// and listed defect pixels are replaced by averages of their neighbours. The unpackers first move
// any trailing bytes out of the way, because the widened samples grow over them. The repair
// functions share one row width rule and address rows without padding. This helper gives the
// offset where trailing bytes start, so 20 packed bytes give 32, and 32 stay 32.
size_t PackedEndRounded(size_t packedBytes) {
    return (packedBytes + 15) / 16 * 16;
}

// Must run before unpacking, which would overwrite the trailing bytes. Source and target may
// overlap, hence memmove.
void MoveTrailing(uint8_t* buffer, uint32_t trailing, size_t packedBytes, size_t samples) {
    if (trailing != 0) {
        std::memmove(buffer + 2 * samples, buffer + PackedEndRounded(packedBytes), trailing);
    }
}

uint32_t AddressWidth(uint32_t width, const int32_t* region) {
    return region != nullptr ? static_cast<uint32_t>(region[2] - region[0]) : width;
}

// This kind selects the four direct neighbours; kinds 1 to 4 are instead the number of offsets to
// read from dx and dy.
constexpr uint8_t kFourNeighbours = 5;

}  // namespace

void UnpackRaw10(uint8_t* buffer, uint32_t trailing, uint32_t width, uint32_t height) {
    const size_t n = static_cast<size_t>(width) * height;
    MoveTrailing(buffer, trailing, 5 * n / 4, n);
    // Group g is read at byte 5g and written at 8g. Going forwards, group 1 would write bytes 8 to
    // 15 over group 2, which starts at byte 10.
    for (size_t g = n / 4; g-- > 0;) {
        const uint8_t* b = buffer + 5 * g;
        // The five bytes are gathered into one value before the write, as input and output overlap
        // in group 0. Bytes 0, 0, 0, 4, 1 give 1025, so the first two samples are both 1.
        const uint64_t v = (static_cast<uint64_t>(b[0]) << 32) | (static_cast<uint64_t>(b[1]) << 24) |
                           (static_cast<uint64_t>(b[2]) << 16) | (static_cast<uint64_t>(b[3]) << 8) | b[4];
        const uint16_t out[4] = {static_cast<uint16_t>(v & 0x3FF), static_cast<uint16_t>((v >> 10) & 0x3FF),
                                 static_cast<uint16_t>((v >> 20) & 0x3FF), static_cast<uint16_t>(v >> 30)};
        std::memcpy(buffer + 8 * g, out, sizeof out);
    }
}

void UnpackRaw12(uint8_t* buffer, uint32_t trailing, uint32_t width, uint32_t height, bool simd) {
    const size_t n = static_cast<size_t>(width) * height;
    MoveTrailing(buffer, trailing, 3 * n / 2, n);
    zv::UnpackRaw12Run(buffer, n, simd);
}

void SubtractDark16(uint32_t width, uint32_t height, uint16_t* samples, const int32_t* table, int bitDepth) {
    const int64_t maximum = (int64_t{1} << bitDepth) - 1;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i) {
        // The signed 64-bit difference cannot wrap. With 12 bits, 100 - 130 becomes 0, and 4000 -
        // (-200) = 4200 becomes 4095.
        const int64_t v = int64_t{samples[i]} - table[i];
        samples[i] = static_cast<uint16_t>(v > maximum ? maximum : (v < 0 ? 0 : v));
    }
}

void SubtractDark8(uint32_t width, uint32_t height, uint8_t* samples, const int32_t* table) {
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i) {
        const int64_t v = int64_t{samples[i]} - table[i];
        samples[i] = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
    }
}

void PL_FixDefectsByTable(const DefectCacheEntry& list, uint32_t width, uint8_t* frame,
                          const int32_t* region) {
    const ptrdiff_t pitch = 2 * static_cast<ptrdiff_t>(AddressWidth(width, region));
    for (int32_t i = 0; i < list.count; ++i) {
        const DefectItem& item = list.items[i];
        if (item.kind != kFourNeighbours) {
            continue;
        }
        // Points at the first byte of the pixel's two; the second byte is not repaired. At odd x
        // the average uses just the rows above and below, at even x also the pixels left and
        // right. Repairs happen in list order, so a later item can read an already repaired
        // neighbour.
        uint8_t* b = frame + 2 * static_cast<ptrdiff_t>(item.x) + pitch * item.y;
        if (item.x % 2 != 0) {
            *b = static_cast<uint8_t>((b[-pitch] + b[pitch]) / 2);
        } else {
            *b = static_cast<uint8_t>((b[-pitch] + b[pitch] + b[-2] + b[2]) / 4);
        }
    }
}

void PL_FixDefectsRgb888(const DefectCacheEntry& list, uint32_t width, uint8_t* frame,
                         const int32_t* region) {
    const ptrdiff_t pitch = 3 * static_cast<ptrdiff_t>(AddressWidth(width, region));
    for (int32_t i = 0; i < list.count; ++i) {
        const DefectItem& item = list.items[i];
        // Skipping kind 0 also keeps the division by item.kind below from dividing by zero.
        if (item.kind < 1 || item.kind > kFourNeighbours) {
            continue;
        }
        uint8_t* p = frame + 3 * static_cast<ptrdiff_t>(item.x) + pitch * item.y;
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            if (item.kind == kFourNeighbours) {
                sum = p[c - pitch] + p[c + pitch] + p[c + 3] + p[c - 3];
                p[c] = static_cast<uint8_t>(sum / 4);
                continue;
            }
            // Averages the listed neighbours, truncated: kind 3 with values 10, 20 and 33 gives 63
            // / 3 = 21.
            for (int k = 0; k < item.kind; ++k) {
                sum += p[c + 3 * item.dx[k] + pitch * item.dy[k]];
            }
            p[c] = static_cast<uint8_t>(sum / item.kind);
        }
    }
}
