// Threshold filter of dead and hot samples, and the stage that runs it on raw or finished frames.
#include "driver/pipeline/calibration/DefectFilters.h"

// GCC 12 sees std::sort's path for more than 16 values on the at most 8 neighbours sorted here and warns
// inside the header; the warning stays on for the code below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
#include <algorithm>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"

namespace {

// Replaces a sample by the median of its neighbours when it is far darker or far brighter than all
// of them. ThresholdDefects picks the raw frame or the picture and its row pitch, and the 8-bit
// and 16-bit entry points lead to this one template. Both limits are percentages: with dead = 50 a
// sample of 40 is replaced when every neighbour exceeds 80, with hot = 50 one of 200 when every
// neighbour is below 100. Repairs are made in place, so the scan order affects later samples.
template <typename T>
void ThresholdFilterT(T* frame, int width, int height, size_t pitch, int comp, int channels, uint8_t dead,
                      uint8_t hot) {
    if ((dead == 0 && hot == 0) || height < 3) return;
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            for (int c = 0; c < channels; ++c) {
                T near[8];
                int n = 0;
                // Neighbours are two samples apart, so some fall outside near the border: (1, 1)
                // in a large frame has three, an inner sample eight.
                for (int dy = -2; dy <= 2; dy += 2)
                    for (int dx = -2; dx <= 2; dx += 2) {
                        const int yy = y + dy;
                        const int xx = x + dx;
                        if ((dx == 0 && dy == 0) || yy < 0 || yy >= height || xx < 0 || xx >= width) continue;
                        near[n++] = frame[yy * pitch + static_cast<size_t>(xx) * comp + c];
                    }
                // The centre of a 3 x 3 frame has no neighbours; without this test both counts
                // would equal n and the median would read before the array.
                if (n == 0) continue;
                T& s = frame[y * pitch + static_cast<size_t>(x) * comp + c];
                // With dead = 0 the floating-point division gives infinity, or NaN for a zero
                // sample, and no neighbour compares above it, so that half is off. With hot = 0
                // the lower limit is 0 and nothing falls below it.
                const double hi = s / (dead * 0.01);
                const double lo = hot * 0.01 * s;
                int above = 0;
                int below = 0;
                for (int k = 0; k < n; ++k) {
                    const double v = near[k];
                    if (hi < v) ++above;
                    if (v <= hi && v < lo) ++below;
                }
                if (above != n && below != n) continue;
                std::sort(near, near + n);
                // An even count has no middle value, so the two central ones are averaged.
                s = n % 2 ? near[n / 2] : static_cast<T>((near[n / 2 - 1] + near[n / 2]) >> 1);
            }
        }
    }
}

}  // namespace

namespace zv {

// The pitch counts samples, not bytes, here and in the 16-bit version.
void ThresholdFilter8(uint8_t* frame, int width, int height, size_t pitch, int comp, int channels,
                      uint8_t dead, uint8_t hot) {
    ThresholdFilterT(frame, width, height, pitch, comp, channels, dead, hot);
}

void ThresholdFilter16(uint16_t* frame, int width, int height, size_t pitch, int comp, int channels,
                       uint8_t dead, uint8_t hot) {
    ThresholdFilterT(frame, width, height, pitch, comp, channels, dead, hot);
}

}  // namespace zv

// Monochrome frames are filtered raw (rows of exactly width samples); colour frames on the picture.
template <typename T>
void ThresholdDefects(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    const uint8_t dead = p.settings.defectT1;
    const uint8_t hot = p.settings.defectT2;
    if (dead == 0 && hot == 0) return;
    T* frame = job.shape == FrameShape::Mono ? job.raw : job.picture;
    if (!frame) return;
    const int comp = job.shape == FrameShape::Mono ? 1 : p.comp;
    const size_t pitch =
        job.shape == FrameShape::Mono ? static_cast<size_t>(job.width) : zv::RowPitch<T>(job.width, comp);
    // A fourth component is stepped over but not filtered.
    const int channels = std::min(comp, 3);
    if constexpr (sizeof(T) == 1) {
        zv::ThresholdFilter8(frame, job.width, job.height, pitch, comp, channels, dead, hot);
    } else {
        zv::ThresholdFilter16(frame, job.width, job.height, pitch, comp, channels, dead, hot);
    }
}

template void ThresholdDefects<uint8_t>(FrameJob<uint8_t>&);
template void ThresholdDefects<uint16_t>(FrameJob<uint16_t>&);
