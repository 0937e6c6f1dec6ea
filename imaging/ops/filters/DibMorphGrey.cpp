// DibMorphGrey.cpp - threshold helpers, grey dilation and erosion, gradient, distance map and thinning
// of 8-bit images.
#include "imaging/ops/filters/DibMorphGrey.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "imaging/ops/ImageBands.h"
#include "imaging/ops/filters/FilterFrame.h"

namespace {

constexpr int kDistanceTenths = 10;
constexpr uint8_t kObject = 255;

template <typename Op>
bool EachSample(uint8_t* image, Op op) {
    const auto frame = GreyFrameOf(image);
    if (!frame) return false;
    ForEachImageRow(frame->width, uint32_t(frame->height), [&](uint32_t y) {
        uint8_t* row = frame->Row(int(y));
        for (int x = 0; x < frame->width; ++x)
            row[x] = op(row[x], x, int(y));
    });
    return true;
}

// Grey dilation (sign +1, taps mirrored) or erosion (sign -1) from a copy of the image.
bool GreyExtreme(uint8_t* image, const KernelEntry& element, int sign) {
    const auto frame = GreyFrameOf(image);
    if (!frame) return false;
    std::vector<uint8_t> copy;
    try {
        copy = frame->Copy();
    } catch (const std::bad_alloc&) {
        return false;
    }
    ForEachImageRow(frame->width, uint32_t(frame->height), [&](uint32_t row) {
        const int y = int(row);
        uint8_t* out = frame->Row(y);
        for (int x = 0; x < frame->width; ++x) {
            int64_t best =
                sign > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
            for (size_t t = 0; t < element.taps.size(); ++t) {
                const int sx = x - sign * element.taps[t].dx;
                const int sy = y - sign * element.taps[t].dy;
                if (sx < 0 || sy < 0 || sx >= frame->width || sy >= frame->height) continue;
                const int64_t weight = t < element.weights.size() ? element.weights[t] : 0;
                const int64_t v = copy[frame->stride * size_t(sy) + size_t(sx)] + sign * weight;
                best = sign > 0 ? std::max(best, v) : std::min(best, v);
            }
            if (best != std::numeric_limits<int64_t>::min() && best != std::numeric_limits<int64_t>::max())
                out[x] = uint8_t(std::clamp<int64_t>(best, 0, 255));
        }
    });
    return true;
}

// Number of background-to-object steps once around the eight neighbours of (x, y), going
// N, NW, W, SW, S, SE, E, NE (N is the next stored row).
int Crossings(const std::vector<uint8_t>& object, size_t stride, int x, int y) {
    static constexpr std::array<std::array<int, 2>, 8> kCycle = {
        {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};
    int steps = 0;
    for (size_t i = 0; i < kCycle.size(); ++i) {
        const auto& a = kCycle[i];
        const auto& b = kCycle[(i + 1) % kCycle.size()];
        const bool from = object[stride * size_t(y + a[1]) + size_t(x + a[0])];
        const bool to = object[stride * size_t(y + b[1]) + size_t(x + b[0])];
        steps += !from && to;
    }
    return steps;
}

// Integer division rounding down, for numerators of either sign and a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0);
}

// out[y] = the smallest g[k] + (k - y)^2 over all k of the column, exactly: the lower envelope of
// the parabolas rooted at each k, built left to right and read right to left. `apex` and `start`
// hold, per envelope piece, its parabola and the first y it covers.
void LowerEnvelope(const int64_t* g, int n, int64_t* out, int* apex, int64_t* start) {
    const auto f = [g](int64_t y, int k) { return (y - k) * (y - k) + g[k]; };
    // The first y from which parabola u lies strictly below parabola k (k < u).
    const auto after = [g](int64_t k, int64_t u) {
        return 1 + FloorDiv(u * u - k * k + g[u] - g[k], 2 * (u - k));
    };
    int q = 0;
    apex[0] = 0;
    start[0] = 0;
    for (int u = 1; u < n; ++u) {
        while (q >= 0 && f(start[q], apex[q]) > f(start[q], u))
            --q;
        if (q < 0) {
            q = 0;
            apex[0] = u;
            start[0] = 0;
            continue;
        }
        const int64_t w = after(apex[q], u);
        if (w < n) {
            ++q;
            apex[q] = u;
            start[q] = w;
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        out[y] = f(y, apex[q]);
        if (y == start[q]) --q;
    }
}

}  // namespace

bool DibThresholdPercent(uint8_t* image, int percent) {
    const uint8_t threshold = uint8_t(percent * 255 / 100);
    return EachSample(image,
                      [threshold](uint8_t v, int, int) { return v > threshold ? kObject : uint8_t(0); });
}

bool DibInvertBytes(uint8_t* image) {
    return EachSample(image, [](uint8_t v, int, int) { return uint8_t(255 - v); });
}

bool DibSubtractClamped(uint8_t* image, const uint8_t* other) {
    const auto frame = GreyFrameOf(image);
    if (!frame || !other) return false;
    const uint8_t* rows = other + (frame->rows - image);
    for (size_t i = 0; i < frame->Bytes(); ++i)
        frame->rows[i] = uint8_t(std::max(frame->rows[i] - rows[i], 0));
    return true;
}

bool DibGreyDilate(uint8_t* image, const KernelEntry& element) {
    return GreyExtreme(image, element, +1);
}

bool DibGreyErode(uint8_t* image, const KernelEntry& element) {
    return GreyExtreme(image, element, -1);
}

bool DibMorphGradient(uint8_t* image, const KernelEntry& element) {
    const auto frame = GreyFrameOf(image);
    if (!frame) return false;
    const size_t blockBytes = size_t(frame->rows - image) + frame->Bytes();
    std::vector<uint8_t> eroded;
    try {
        eroded.assign(image, image + blockBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return DibGreyDilate(image, element) && DibGreyErode(eroded.data(), element) &&
           DibSubtractClamped(image, eroded.data());
}

bool DibDistanceMap(uint8_t* image, int percent) {
    if (!DibThresholdPercent(image, percent)) return false;
    const auto frame = GreyFrameOf(image);
    const int width = frame->width;
    const int height = frame->height;
    // Row distances are kept whole, so runs wider than a sample can count stay exact.
    std::vector<int64_t> rowDistance;
    try {
        rowDistance.resize(size_t(width) * size_t(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int64_t outside = int64_t(std::floor(std::sqrt(double(width))));
    ForEachImageRow(width, uint32_t(height), [&](uint32_t y) {
        const uint8_t* row = frame->Row(int(y));
        int64_t* d = rowDistance.data() + size_t(y) * size_t(width);
        int64_t run = outside;
        for (int x = 0; x < width; ++x) {
            run = row[x] == kObject ? run + 1 : 0;
            d[x] = run;
        }
        run = outside;
        for (int x = width - 1; x >= 0; --x) {
            run = d[x] != 0 ? run + 1 : 0;
            d[x] = std::min(run, d[x]);
        }
    });
    // A squared distance maps to ten times its whole root, which saturates from kSaturatedRoot on.
    constexpr int64_t kSaturatedRoot = 255 / kDistanceTenths + 1;
    std::array<uint8_t, size_t(kSaturatedRoot * kSaturatedRoot)> level{};
    for (size_t d = 0; d < level.size(); ++d)
        level[d] = uint8_t(std::min(kDistanceTenths * std::floor(std::sqrt(double(d))), 255.0));
    // Columns are taken a cache line of row distances at a time; bands of such blocks run at once.
    constexpr int kBlock = 8;
    const int blocks = (width + kBlock - 1) / kBlock;
    std::atomic<bool> made{true};
    ForImageBands(blocks, int64_t(width) * height, [&](int, int firstBlock, int lastBlock) {
        std::vector<int64_t> columns;
        std::vector<int64_t> nearest;
        std::vector<int> apex;
        std::vector<int64_t> start;
        try {
            columns.resize(size_t(kBlock) * size_t(height));
            nearest.resize(size_t(height));
            apex.resize(size_t(height));
            start.resize(size_t(height));
        } catch (const std::bad_alloc&) {
            made = false;
            return;
        }
        for (int x0 = firstBlock * kBlock; x0 < std::min(width, lastBlock * kBlock); x0 += kBlock) {
            const int block = std::min(kBlock, width - x0);
            for (int y = 0; y < height; ++y) {
                const int64_t* d = rowDistance.data() + size_t(y) * size_t(width) + size_t(x0);
                for (int c = 0; c < block; ++c)
                    columns[size_t(c) * size_t(height) + size_t(y)] = d[c] * d[c];
            }
            for (int c = 0; c < block; ++c) {
                LowerEnvelope(columns.data() + size_t(c) * size_t(height), height, nearest.data(),
                              apex.data(), start.data());
                for (int y = 0; y < height; ++y) {
                    const int64_t best = nearest[size_t(y)];
                    frame->Row(y)[x0 + c] = best < int64_t(level.size()) ? level[size_t(best)] : uint8_t(255);
                }
            }
        }
    });
    return made;
}

bool DibThin(uint8_t* image, int percent) {
    if (!DibInvertBytes(image) || !DibThresholdPercent(image, percent)) return false;
    const auto frame = GreyFrameOf(image);
    const size_t stride = frame->stride;
    std::vector<uint8_t> object;
    try {
        object.resize(frame->Bytes());
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto at = [&](int x, int y) { return object[stride * size_t(y) + size_t(x)]; };
    const int64_t pixels = int64_t(frame->width) * frame->height;
    for (std::atomic<bool> changed = true; changed;) {
        changed = false;
        ForImageBands(frame->height, pixels, [&](int, int first, int last) {
            for (size_t i = stride * size_t(first); i < stride * size_t(last); ++i)
                object[i] = frame->rows[i] == 0;
        });
        // Each pass reads the objects as they were before it, so its rows are made in bands.
        ForEachImageRow(frame->width, uint32_t(std::max(frame->height - 4, 0)), [&](uint32_t inner) {
            const int y = int(inner) + 2;
            for (int x = 2; x <= frame->width - 3; ++x) {
                if (!at(x, y)) continue;
                const int n = at(x, y + 1), s = at(x, y - 1), e = at(x + 1, y), w = at(x - 1, y);
                const int neighbours =
                    n + s + e + w + at(x - 1, y + 1) + at(x + 1, y + 1) + at(x - 1, y - 1) + at(x + 1, y - 1);
                if (neighbours < 2 || neighbours > 6) continue;
                if (Crossings(object, stride, x, y) != 1) continue;
                if (n * e * w != 0 && Crossings(object, stride, x, y + 1) == 1) continue;
                if (n * w * s != 0 && Crossings(object, stride, x - 1, y) == 1) continue;
                frame->Row(y)[x] = kObject;
                changed = true;
            }
        });
    }
    return DibInvertBytes(image);
}
