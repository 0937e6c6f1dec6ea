// DibSampling.h - bilinear and bicubic sampling of a packed image at a fractional position, for
// every depth, as the rotation and the own resampler use it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "imaging/ops/BicubicRows.h"
#include "imaging/ops/BilinearRows.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ImageBands.h"
#include "imaging/ops/ScaleRows.h"

// The cubic convolution weight of a tap at distance t.
inline float CubicWeight(float t) {
    const float a = std::fabs(t);
    if (a < 1.0f) return 1.0f - 2.0f * a * a + a * a * a;
    if (a < 2.0f) return 4.0f - 8.0f * a + 5.0f * a * a - a * a * a;
    return 0.0f;
}

// Where a destination pixel (column, stored row) reads the source; false keeps its fill.
struct SamplePosition {
    float x = 0, y = 0;
    bool inside = false;
};

// Fills every pixel of `dest` (same depth as `source`) from the source position that `map` gives,
// bilinear or bicubic; each row first goes through `fillRow`, which gives the pixels outside the source
// their value. Works on palette depths (through the colour table and the nearest entry), 24 and 32 bits,
// deep colour and deep grey. False for other depths.
template <class Map, class FillRow>
bool ResampleDib(const uint8_t* source, uint8_t* dest, bool bicubic, Map&& map, FillRow&& fillRow);

// Fills every pixel of `dest` from the source position (x * stepX, y * stepY): the separable
// case of ResampleDib, with the taps of every column and row worked out once.
bool ScaleDibSeparable(const uint8_t* source, uint8_t* dest, bool bicubic, float stepX, float stepY);

// ---- implementation ----

namespace dibsampling {

struct Geometry {
    const uint8_t* bits;
    size_t stride;
    int width, height;
};

// 24-bit samples are truncated; the other depths round, so that a flat area keeps its value
// (the cubic weights sum to a hair under 1 in single precision).
template <typename T, int C, bool Round>
struct DirectPixels {
    static constexpr int kChannels = C;
    static constexpr bool kDirect = true;
    Geometry g;
    float maxValue;
    const T* Row(int y) const { return reinterpret_cast<const T*>(g.bits + size_t(y) * g.stride); }
    void Get(int x, int y, float* v) const {
        const T* p = reinterpret_cast<const T*>(g.bits + size_t(y) * g.stride) + size_t(x) * C;
        for (int c = 0; c < C; ++c)
            v[c] = float(p[c]);
    }
    void Put(uint8_t* row, int x, const float* v) const {
        T* p = reinterpret_cast<T*>(row) + size_t(x) * C;
        for (int c = 0; c < C; ++c) {
            float s = Round ? v[c] + 0.5f : v[c];
            s = s < 0 ? 0 : (s > maxValue ? maxValue : s);
            p[c] = T(s);
        }
    }
};

struct PalettePixels {
    static constexpr int kChannels = 3;
    static constexpr bool kDirect = false;
    Geometry g;
    int depth;
    const DibRgbQuad* table;
    std::vector<DibRgbQuad> palette;
    void Get(int x, int y, float* v) const {
        const DibRgbQuad& q = table[DibGetIndex(g.bits + size_t(y) * g.stride, x, depth)];
        v[0] = q.blue;
        v[1] = q.green;
        v[2] = q.red;
    }
    void Put(uint8_t* row, int x, const float* v) const {
        auto channel = [](float f) { return f < 0 ? 0 : int(f); };
        DibSetIndex(row, x, depth, NearestPaletteIndex(palette, channel(v[2]), channel(v[1]), channel(v[0])));
    }
};

inline int FoldInside(int i, int n) {
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

template <class Px>
void SampleBilinear(const Px& px, float sx, float sy, float* out) {
    const Geometry& g = px.g;
    int x0 = int(sx), y0 = int(sy);
    if (x0 > g.width - 2) x0 = g.width > 1 ? g.width - 2 : 0;
    if (y0 > g.height - 2) y0 = g.height > 1 ? g.height - 2 : 0;
    float fx = sx - float(x0), fy = sy - float(y0);
    fx = fx < 0 ? 0 : (fx > 1 ? 1 : fx);
    fy = fy < 0 ? 0 : (fy > 1 ? 1 : fy);
    const int x1 = g.width > 1 ? x0 + 1 : x0, y1 = g.height > 1 ? y0 + 1 : y0;
    float a[4], b[4], c[4], d[4];
    px.Get(x0, y0, a);
    px.Get(x1, y0, b);
    px.Get(x0, y1, c);
    px.Get(x1, y1, d);
    for (int k = 0; k < Px::kChannels; ++k)
        out[k] = a[k] * (1 - fx) * (1 - fy) + b[k] * fx * (1 - fy) + c[k] * (1 - fx) * fy + d[k] * fx * fy;
}

template <class Px>
void SampleBicubic(const Px& px, float sx, float sy, float* out) {
    const Geometry& g = px.g;
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const float fx = sx - float(x0), fy = sy - float(y0);
    float wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = CubicWeight(float(i - 1) - fx);
        wy[i] = CubicWeight(float(i - 1) - fy);
    }
    for (int k = 0; k < Px::kChannels; ++k)
        out[k] = 0;
    // Away from the edges the 4 x 4 taps are read straight from their rows, in the same order.
    if constexpr (Px::kDirect) {
        if (x0 >= 1 && y0 >= 1 && x0 + 2 < g.width && y0 + 2 < g.height) {
            constexpr int C = Px::kChannels;
            float w[4][4];
            const decltype(px.Row(0)) rows[4] = {
                px.Row(y0 - 1) + size_t(x0 - 1) * C, px.Row(y0) + size_t(x0 - 1) * C,
                px.Row(y0 + 1) + size_t(x0 - 1) * C, px.Row(y0 + 2) + size_t(x0 - 1) * C};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    w[j][i] = wx[i] * wy[j];
            // The channels' sums side by side in registers, each in the taps' order (`out` might alias 8-bit
            // samples, which would send sums kept there through memory).
            float sum[C] = {};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
#pragma GCC unroll 4
                    for (int k = 0; k < C; ++k)
                        sum[k] += float(rows[j][i * C + k]) * w[j][i];
                }
            for (int k = 0; k < C; ++k)
                out[k] = sum[k];
            return;
        }
    }
    int xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = FoldInside(x0 + i - 1, g.width);
        ys[i] = FoldInside(y0 + i - 1, g.height);
    }
    float v[4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            px.Get(xs[i], ys[j], v);
            const float w = wx[i] * wy[j];
            for (int k = 0; k < Px::kChannels; ++k)
                out[k] += v[k] * w;
        }
}

// The places of output row y: from map.Row, which works out a whole row at once, where the map has one,
// else from map(x, y) one by one.
template <class Map>
void RowPlaces(Map& map, int y, size_t width, float* xs, float* ys, uint8_t* take) {
    if constexpr (requires { map.Row(y, width, xs, ys, take); }) {
        map.Row(y, width, xs, ys, take);
    } else {
        for (size_t x = 0; x < width; ++x) {
            const SamplePosition at = map(int(x), y);
            xs[x] = at.x;
            ys[x] = at.y;
            take[x] = at.inside;
        }
    }
}

// Bicubic resampling of 24-bit, 48-bit and 16-bit grey pictures: each row's places first, then the vector
// sampler on every pixel whose taps lie inside, then the plain sampler on those at the edges.
template <class Px, class Map, class FillRow>
void ResampleDirectCubic(const Px& px, uint8_t* dest, Map& map, FillRow& fillRow) {
    const BitmapInfoHeader& dh = *DibHeader(dest);
    const size_t stride = DibStride(dh);
    uint8_t* bits = DibPixels(dest);
    const BicubicSource source{px.g.bits, px.g.stride, px.g.width, px.g.height};
    const bool pairs = BicubicPairsInOneRegister();
    const auto width = size_t(dh.biWidth);
    ForSpreadImageRows(dh.biHeight, int64_t(dh.biWidth) * dh.biHeight, [&](SpreadRows& spread) {
        std::vector<float> xs(width), ys(width);
        std::vector<uint8_t> take(width);
        std::vector<int> rest(width);
        float value[Px::kChannels];
        spread.ForEachRun([&](int first, int last) {
            for (int y = first; y < last; ++y) {
                uint8_t* row = bits + size_t(y) * stride;
                fillRow(row);
                RowPlaces(map, y, width, xs.data(), ys.data(), take.data());
                int left = 0;
                if constexpr (Px::kChannels == 1)
                    left = BicubicGrey16Row(source, xs.data(), ys.data(), take.data(), row, int(width),
                                            rest.data(), px.maxValue);
                else if constexpr (std::is_same_v<decltype(px.Row(0)), const uint8_t*>)
                    left = BicubicBgr24Row(source, xs.data(), ys.data(), take.data(), row, int(width),
                                           rest.data(), pairs);
                else
                    left = BicubicBgr48Row(source, xs.data(), ys.data(), take.data(), row, int(width),
                                           rest.data(), pairs, px.maxValue);
                for (int i = 0; i < left; ++i) {
                    SampleBicubic(px, xs[size_t(rest[size_t(i)])], ys[size_t(rest[size_t(i)])], value);
                    px.Put(row, rest[size_t(i)], value);
                }
            }
        });
    });
}

// Bilinear resampling of 24-bit pictures: each row's places first, then the vector sampler on every pixel
// whose taps lie inside, then the plain sampler on those at the edges.
template <class Map, class FillRow>
void ResampleDirectBilinear24(const DirectPixels<uint8_t, 3, false>& px, uint8_t* dest, Map& map,
                              FillRow& fillRow) {
    const BitmapInfoHeader& dh = *DibHeader(dest);
    const size_t stride = DibStride(dh);
    uint8_t* bits = DibPixels(dest);
    const BicubicSource source{px.g.bits, px.g.stride, px.g.width, px.g.height};
    const auto width = size_t(dh.biWidth);
    ForSpreadImageRows(dh.biHeight, int64_t(dh.biWidth) * dh.biHeight, [&](SpreadRows& spread) {
        std::vector<float> xs(width), ys(width);
        std::vector<uint8_t> take(width);
        std::vector<int> rest(width);
        float value[3];
        spread.ForEachRun([&](int first, int last) {
            for (int y = first; y < last; ++y) {
                uint8_t* row = bits + size_t(y) * stride;
                fillRow(row);
                RowPlaces(map, y, width, xs.data(), ys.data(), take.data());
                const int left =
                    BilinearBgr24Row(source, xs.data(), ys.data(), take.data(), row, int(width), rest.data());
                for (int i = 0; i < left; ++i) {
                    SampleBilinear(px, xs[size_t(rest[size_t(i)])], ys[size_t(rest[size_t(i)])], value);
                    px.Put(row, rest[size_t(i)], value);
                }
            }
        });
    });
}

template <class Px, class Map, class FillRow>
void ResampleWith(const Px& px, uint8_t* dest, bool bicubic, Map& map, FillRow& fillRow) {
    const BitmapInfoHeader& dh = *DibHeader(dest);
    const size_t stride = DibStride(dh);
    uint8_t* bits = DibPixels(dest);
    ForSpreadImageRows(dh.biHeight, int64_t(dh.biWidth) * dh.biHeight, [&](SpreadRows& spread) {
        float value[4];
        spread.ForEachRun([&](int first, int last) {
            for (int y = first; y < last; ++y) {
                uint8_t* row = bits + size_t(y) * stride;
                fillRow(row);
                for (int x = 0; x < dh.biWidth; ++x) {
                    const SamplePosition at = map(x, y);
                    if (!at.inside) continue;
                    if (bicubic)
                        SampleBicubic(px, at.x, at.y, value);
                    else
                        SampleBilinear(px, at.x, at.y, value);
                    px.Put(row, x, value);
                }
            }
        });
    });
}

}  // namespace dibsampling

template <class Map, class FillRow>
bool ResampleDib(const uint8_t* source, uint8_t* dest, bool bicubic, Map&& map, FillRow&& fillRow) {
    using namespace dibsampling;
    const BitmapInfoHeader& h = *DibHeader(source);
    const Geometry g{DibPixels(source), DibStride(h), h.biWidth, h.biHeight};
    const int bits = h.biBitCount;
    if (IsPaletteDepth(bits)) {
        PalettePixels px{g, bits, DibColorTable(source), CreateDibPalette(source)};
        ResampleWith(px, dest, bicubic, map, fillRow);
    } else if (bits == 24) {
        const DirectPixels<uint8_t, 3, false> px{g, 255.0f};
        if (bicubic)
            ResampleDirectCubic(px, dest, map, fillRow);
        else
            ResampleDirectBilinear24(px, dest, map, fillRow);
    } else if (bits == 32) {
        ResampleWith(DirectPixels<uint8_t, 4, true>{g, 255.0f}, dest, bicubic, map, fillRow);
    } else if (IsDeepColorDepth(bits)) {
        const DirectPixels<uint16_t, 3, true> px{g, float((1 << (bits / 3)) - 1)};
        if (bicubic)
            ResampleDirectCubic(px, dest, map, fillRow);
        else
            ResampleWith(px, dest, false, map, fillRow);
    } else if (IsDeepGreyDepth(bits)) {
        const DirectPixels<uint16_t, 1, true> px{g, float((1 << bits) - 1)};
        if (bicubic)
            ResampleDirectCubic(px, dest, map, fillRow);
        else
            ResampleWith(px, dest, false, map, fillRow);
    } else {
        return false;
    }
    return true;
}

namespace dibsampling {

// The source taps and weights of one destination column or row.
struct AxisTaps {
    int index[4];
    float weight[4];
    int count;
};

inline AxisTaps TapsAt(float position, int size, bool bicubic) {
    AxisTaps taps{};
    if (bicubic) {
        const int first = int(std::floor(position));
        const float f = position - float(first);
        taps.count = 4;
        for (int i = 0; i < 4; ++i) {
            taps.index[i] = FoldInside(first + i - 1, size);
            taps.weight[i] = CubicWeight(float(i - 1) - f);
        }
        return taps;
    }
    int first = int(position);
    if (first > size - 2) first = size > 1 ? size - 2 : 0;
    float f = position - float(first);
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    taps.count = 2;
    taps.index[0] = first;
    taps.index[1] = size > 1 ? first + 1 : first;
    taps.weight[0] = 1 - f;
    taps.weight[1] = f;
    return taps;
}

// The taps without those of weight 0, in their order: a position on a source pixel (every one, when
// scaling by a whole factor) reads one tap, not four, and a tap of weight 0 adds exactly nothing.
inline AxisTaps WeighedTaps(AxisTaps taps) {
    int kept = 0;
    for (int i = 0; i < taps.count; ++i)
        if (taps.weight[i] != 0.0f) {
            taps.index[kept] = taps.index[i];
            taps.weight[kept] = taps.weight[i];
            ++kept;
        }
    taps.count = kept;
    return taps;
}

// Source rows weighed along x (every destination column's taps summed in tap order), kept for the
// destination rows that read them again: each destination pixel still sums its rows' values in tap order,
// so the result is the same as weighing all taps pixel by pixel.
class WeighedRows {
  public:
    WeighedRows(size_t values, int slots)
        : values_(values), rows_(size_t(slots), -1), storage_(size_t(slots) * values) {}

    // The weighed values of source row `row`, made by `weigh(row, values)` unless a slot holds them; slots
    // that `keep` names (the rows of the destination row being made) are not reused.
    template <class Weigh>
    const float* Get(int row, const int* keep, int keepCount, Weigh&& weigh) {
        for (size_t s = 0; s < rows_.size(); ++s)
            if (rows_[s] == row) return storage_.data() + s * values_;
        size_t slot = 0;
        for (; slot < rows_.size(); ++slot) {
            bool kept = false;
            for (int k = 0; k < keepCount; ++k)
                kept = kept || rows_[slot] == keep[k];
            if (!kept) break;
        }
        rows_[slot] = row;
        float* values = storage_.data() + slot * values_;
        weigh(row, values);
        return values;
    }

  private:
    size_t values_;
    std::vector<int> rows_;
    std::vector<float> storage_;
};

// The cubic scaling of 16-bit grey on vector rows: the columns whose four taps lie side by side (all but a
// few at the edges) four at a time, from the source row widened to floats once. Sums as ScaleWith's.
inline void ScaleGrey16Cubic(const DirectPixels<uint16_t, 1, true>& px, uint8_t* dest, float stepX,
                             float stepY) {
    const BitmapInfoHeader& dh = *DibHeader(dest);
    const size_t stride = DibStride(dh);
    const auto width = size_t(dh.biWidth);
    std::vector<AxisTaps> columns(width);
    std::vector<int32_t> first(width);
    std::vector<float> weights[kCubicTaps];
    for (auto& w : weights)
        w.resize(width);
    // Columns [side, width - tail) read side-by-side taps.
    size_t side = width, tail = 0;
    for (size_t x = 0; x < width; ++x) {
        columns[x] = TapsAt(float(x) * stepX, px.g.width, true);
        first[x] = columns[x].index[0];
        bool together = true;
        for (int i = 0; i < kCubicTaps; ++i) {
            weights[i][x] = columns[x].weight[i];
            together = together && columns[x].index[i] == first[x] + i;
        }
        if (together && side == width) side = x;
        if (!together && side != width) tail = std::max(tail, width - x);
    }
    const size_t middle = width - side - tail;
    const CubicRowTaps taps{first.data() + side,
                            {weights[0].data() + side, weights[1].data() + side, weights[2].data() + side,
                             weights[3].data() + side}};
    const auto columnSum = [&](const float* samples, size_t x) {
        float sum = 0;
        for (int i = 0; i < kCubicTaps; ++i)
            sum += samples[columns[x].index[i]] * columns[x].weight[i];
        return sum;
    };
    ForImageBands(dh.biHeight, int64_t(dh.biWidth) * dh.biHeight, [&](int, int firstRow, int lastRow) {
        std::vector<float> samples(size_t(px.g.width));
        const auto weigh = [&](int row, float* values) {
            WidenGrey16Row(px.Row(row), samples.data(), samples.size());
            for (size_t x = 0; x < side; ++x)
                values[x] = columnSum(samples.data(), x);
            WeighCubicRow(samples.data(), taps, values + side, middle);
            for (size_t x = width - tail; x < width; ++x)
                values[x] = columnSum(samples.data(), x);
        };
        WeighedRows weighed(width, kCubicTaps + 1);
        std::vector<float> value(width);
        for (int y = firstRow; y < lastRow; ++y) {
            const AxisTaps rows = WeighedTaps(TapsAt(float(y) * stepY, px.g.height, true));
            std::fill(value.begin(), value.end(), 0.0f);
            for (int j = 0; j < rows.count; ++j)
                AddWeighedRow(value.data(), weighed.Get(rows.index[j], rows.index, rows.count, weigh),
                              rows.weight[j], width);
            StoreGrey16Row(value.data(), reinterpret_cast<uint16_t*>(DibPixels(dest) + size_t(y) * stride),
                           width, px.maxValue);
        }
    });
}

template <class Px>
void ScaleWith(const Px& px, uint8_t* dest, bool bicubic, float stepX, float stepY) {
    const BitmapInfoHeader& dh = *DibHeader(dest);
    const size_t stride = DibStride(dh);
    const auto width = size_t(dh.biWidth);
    std::vector<AxisTaps> columns(width);
    for (size_t x = 0; x < width; ++x)
        columns[x] = WeighedTaps(TapsAt(float(x) * stepX, px.g.width, bicubic));
    constexpr int C = Px::kChannels;
    const auto weigh = [&](int row, float* values) {
        // Sums in locals, as 8-bit samples might alias the stored values.
        if constexpr (Px::kDirect) {
            const auto* samples = px.Row(row);
            for (size_t x = 0; x < width; ++x) {
                const AxisTaps& cols = columns[x];
                float rowSum[C] = {};
                for (int i = 0; i < cols.count; ++i) {
                    const auto* p = samples + size_t(cols.index[i]) * C;
                    for (int k = 0; k < C; ++k)
                        rowSum[k] += float(p[k]) * cols.weight[i];
                }
                std::copy(rowSum, rowSum + C, values + x * C);
            }
        } else {
            float sample[C];
            for (size_t x = 0; x < width; ++x) {
                const AxisTaps& cols = columns[x];
                float rowSum[C] = {};
                for (int i = 0; i < cols.count; ++i) {
                    px.Get(cols.index[i], row, sample);
                    for (int k = 0; k < C; ++k)
                        rowSum[k] += sample[k] * cols.weight[i];
                }
                std::copy(rowSum, rowSum + C, values + x * C);
            }
        }
    };
    constexpr int kMaxTaps = 4;
    ForImageBands(dh.biHeight, int64_t(dh.biWidth) * dh.biHeight, [&](int, int first, int last) {
        // One slot more than a destination row's taps, so a row's new source row never evicts a kept one.
        WeighedRows weighed(width * C, kMaxTaps + 1);
        std::vector<float> value(width * C);
        for (int y = first; y < last; ++y) {
            const AxisTaps rows = WeighedTaps(TapsAt(float(y) * stepY, px.g.height, bicubic));
            std::fill(value.begin(), value.end(), 0.0f);
            for (int j = 0; j < rows.count; ++j) {
                const float* rowSum = weighed.Get(rows.index[j], rows.index, rows.count, weigh);
                const float w = rows.weight[j];
                for (size_t v = 0; v < value.size(); ++v)
                    value[v] += rowSum[v] * w;
            }
            uint8_t* out = DibPixels(dest) + size_t(y) * stride;
            for (size_t x = 0; x < width; ++x)
                px.Put(out, int(x), value.data() + x * C);
        }
    });
}

}  // namespace dibsampling

inline bool ScaleDibSeparable(const uint8_t* source, uint8_t* dest, bool bicubic, float stepX, float stepY) {
    using namespace dibsampling;
    const BitmapInfoHeader& h = *DibHeader(source);
    const Geometry g{DibPixels(source), DibStride(h), h.biWidth, h.biHeight};
    const int bits = h.biBitCount;
    if (IsPaletteDepth(bits)) {
        PalettePixels px{g, bits, DibColorTable(source), CreateDibPalette(source)};
        ScaleWith(px, dest, bicubic, stepX, stepY);
    } else if (bits == 24) {
        ScaleWith(DirectPixels<uint8_t, 3, false>{g, 255.0f}, dest, bicubic, stepX, stepY);
    } else if (bits == 32) {
        ScaleWith(DirectPixels<uint8_t, 4, true>{g, 255.0f}, dest, bicubic, stepX, stepY);
    } else if (IsDeepColorDepth(bits)) {
        ScaleWith(DirectPixels<uint16_t, 3, true>{g, float((1 << (bits / 3)) - 1)}, dest, bicubic, stepX,
                  stepY);
    } else if (IsDeepGreyDepth(bits)) {
        const DirectPixels<uint16_t, 1, true> px{g, float((1 << bits) - 1)};
        if (bicubic)
            ScaleGrey16Cubic(px, dest, stepX, stepY);
        else
            ScaleWith(px, dest, false, stepX, stepY);
    } else {
        return false;
    }
    return true;
}
