// DibEnhance.cpp - histogram curves over the whole picture or tiles, the rank filter and the
// enhance dispatcher.
#include "imaging/ops/filters/DibEnhance.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "imaging/ops/ImageBands.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/FilterFrame.h"
#include "imaging/ops/filters/MedianNetwork.h"

namespace {

constexpr int kLevels = 256;
constexpr double kLogScale = 50.0;
constexpr double kLogSpread = 163.3133;  // 50 ln(163.3133 + 1) is 255 at the top of the distribution
// Shares of the pixel count, compared with the cumulative distribution to find the two ends of the
// stretched range.
constexpr double kStretchLowShare = 0.03;
constexpr double kStretchHighShare = 0.97;
constexpr int kSmallestLocalStretch = 4;  // tiles whose level range spans no more are left alone
constexpr int kMedianRank = 50;

using Distribution = std::array<double, kLevels>;

// Samples are stored blue, green, red. The weights add up to 1, so the result stays within the 256
// histogram levels once its fraction is dropped: red 200, green 100, blue 0 give 118.5, level 118.
double Luminance(const uint8_t* bgr) {
    return 0.299 * bgr[2] + 0.587 * bgr[1] + 0.114 * bgr[0];
}

// Entry k is the share of pixels at level k or below, so the values never fall and end at 1.
// Levels 0, 0, 1 and 255 give 0.5 at level 0, 0.75 from 1 to 254, and 1 at 255. With no pixels
// every share is 0.
Distribution Cumulative(const std::array<uint32_t, kLevels>& histogram, size_t pixels) {
    Distribution c{};
    uint64_t running = 0;
    for (int k = 0; k < kLevels; ++k) {
        running += histogram[size_t(k)];
        c[size_t(k)] = pixels ? double(running) / double(pixels) : 0.0;
    }
    return c;
}

double EqualizeValue(double c) {
    return c * 255.0;
}
// Rises steeply at first and so brightens: a share of 0.5 gives about 220, against 127 with
// EqualizeValue.
double LogValue(double c) {
    return kLogScale * std::log(c * kLogSpread + 1.0);
}
// The opposite bend to LogValue: a share of 0.5 gives about 13, and 1 gives 255. Shares below
// about 0.18 come out negative, so callers must pass the result through Limit.
double ExpValue(double c) {
    return std::exp(std::log(M_E + 255.0) * c) - M_E;
}

// Drops the fraction rather than rounding; the clamp comes first to keep the cast in range.
uint8_t Limit(double v) {
    return uint8_t(std::clamp(v, 0.0, 255.0));
}

// Integer stretch of one level; a range of one level stretches with high + 1.
int StretchLevel(int v, int low, int high) {
    // With low 50 and high 200, level 100 becomes 50 * 255 / 150 = 85. If high lies below low,
    // each level is either under low or over high, so the division is not reached and the result
    // is a plain threshold at low.
    if (high == low) high = low + 1;
    if (v < low) return 0;
    if (v > high) return 255;
    return std::clamp((v - low) * 255 / (high - low), 0, 255);
}

// Tables a grey histogram counts into in turn: in a run of equal levels each count would otherwise wait
// for the one before it to be stored.
constexpr int kCountTables = 4;

// Adds the levels of rows first..last - 1 of a grey picture to `counts`.
void CountGreyRows(const FilterFrame& frame, int first, int last, std::array<uint32_t, kLevels>& counts) {
    std::array<std::array<uint32_t, kLevels>, kCountTables> tables{};
    // With a width of 10, eight columns are spread over the four tables and the last two go into
    // the first one.
    const int whole = frame.width - frame.width % kCountTables;
    for (int y = first; y < last; ++y) {
        const uint8_t* row = frame.Row(y);
        int x = 0;
        for (; x < whole; x += kCountTables)
            for (int t = 0; t < kCountTables; ++t)
                ++tables[size_t(t)][row[x + t]];
        for (; x < frame.width; ++x)
            ++tables[0][row[x]];
    }
    // Which table a pixel went to makes no difference once they are summed. `counts` is added to,
    // not cleared, so the caller has to zero it.
    for (const auto& table : tables)
        for (size_t v = 0; v < counts.size(); ++v)
            counts[v] += table[v];
}

enum class Curve { Equalize, Log, Exp, Stretch };

// Stretch depends on a low and a high level, not on the share alone, so it yields an empty
// function. Calling that would throw; callers must branch on Stretch before using the result.
std::function<double(double)> CurveOf(Curve curve) {
    switch (curve) {
        case Curve::Equalize:
            return EqualizeValue;
        case Curve::Log:
            return LogValue;
        case Curve::Exp:
            return ExpValue;
        case Curve::Stretch:
            break;
    }
    return nullptr;
}

// A colour picture is measured by luminance, but the resulting map is applied to blue, green and
// red separately, so hues can shift. CurveTile instead scales the three by one factor.
bool GlobalCurve(uint8_t* image, Curve curve) {
    const auto frame = FilterFrameOf(image);
    if (!frame) return false;
    // Each band counts into its own histogram; they are added up after.
    const int64_t pixels = int64_t(frame->width) * frame->height;
    // A histogram per band lets the bands count without locking or sharing counters.
    std::vector<std::array<uint32_t, kLevels>> bandCounts(static_cast<size_t>(ImageBandCount()));
    const int bands = ForImageBands(frame->height, pixels, [&](int band, int first, int last) {
        std::array<uint32_t, kLevels>& mine = bandCounts[size_t(band)];
        mine.fill(0);
        if (frame->channels == 1) {
            CountGreyRows(*frame, first, last, mine);
            return;
        }
        for (int y = first; y < last; ++y) {
            const uint8_t* row = frame->Row(y);
            for (int x = 0; x < frame->width; ++x)
                ++mine[size_t(Luminance(row + 3 * x))];
        }
    });
    std::array<uint32_t, kLevels> histogram{};
    for (int band = 0; band < bands; ++band)
        for (size_t v = 0; v < histogram.size(); ++v)
            histogram[v] += bandCounts[size_t(band)][v];
    // A colour pixel is counted once, by its luminance, so the divisor is the number of pixels and
    // not of samples.
    const Distribution c = Cumulative(histogram, size_t(frame->width) * size_t(frame->height));
    std::array<uint8_t, kLevels> map{};
    if (curve == Curve::Stretch) {
        int low = 0;
        int high = 255;
        // Grey and colour differ only when a share equals a limit exactly. If 3 of 100 pixels sit
        // at level 10 and none lower, a colour picture starts its range at 10, while a grey one
        // moves on to the next level present.
        const bool grey = frame->channels == 1;
        for (int k = 0; k < kLevels; ++k)
            if (grey ? c[size_t(k)] > kStretchLowShare : c[size_t(k)] >= kStretchLowShare) {
                low = k;
                break;
            }
        // Searches down from the top for the last level still under the upper share. If there is
        // none, high stays 255: an all-black picture gets the range 0 to 255 and is left
        // unchanged.
        for (int k = kLevels - 1; k >= 0; --k)
            if (grey ? c[size_t(k)] < kStretchHighShare : c[size_t(k)] <= kStretchHighShare) {
                high = k;
                break;
            }
        for (int v = 0; v < kLevels; ++v)
            map[size_t(v)] = uint8_t(StretchLevel(v, low, high));
    } else {
        const auto f = CurveOf(curve);
        for (int v = 0; v < kLevels; ++v)
            map[size_t(v)] = Limit(f(c[size_t(v)]));
    }
    // Counts samples without the padding at the end of a row.
    const size_t samples = size_t(frame->width) * size_t(frame->channels);
    ForEachImageRow(frame->width, uint32_t(frame->height), [&](uint32_t y) {
        uint8_t* row = frame->Row(int(y));
        for (size_t i = 0; i < samples; ++i)
            row[i] = map[row[i]];
    });
    return true;
}

struct Tile {
    int x0, x1, y0, y1;  // picture columns and stored rows, end exclusive
};

// Works in two passes over the tile: the first only measures, the second writes. Running out of
// memory can therefore only happen before any of the tile's pixels change.
void CurveTile(const FilterFrame& frame, const Tile& tile, Curve curve) {
    std::array<uint32_t, kLevels> histogram{};
    // Filled in visiting order for colour tiles, so the second pass must walk rows and columns in
    // the same order to pair each value with its pixel.
    std::vector<double> luminance;
    const bool grey = frame.channels == 1;
    for (int y = tile.y0; y < tile.y1; ++y) {
        const uint8_t* row = frame.Row(y);
        for (int x = tile.x0; x < tile.x1; ++x) {
            if (grey) {
                ++histogram[row[x]];
            } else {
                luminance.push_back(Luminance(row + 3 * x));
                ++histogram[size_t(luminance.back())];
            }
        }
    }
    const Distribution c = Cumulative(histogram, size_t(tile.x1 - tile.x0) * size_t(tile.y1 - tile.y0));
    int low = 0;
    int high = 0;
    if (curve == Curve::Stretch) {
        while (low < kLevels - 1 && !(c[size_t(low)] > kStretchLowShare))
            ++low;
        int top = 0;
        while (top < kLevels - 1 && !(c[size_t(top)] >= kStretchHighShare))
            ++top;
        // The range ends one level below the first that reaches the upper share. A flat tile at
        // level 80 gets low 80 and high 79, and is left alone by the next test, which also keeps
        // the later divisions from a zero divisor.
        high = std::max(top - 1, 0);
        if (high - low <= kSmallestLocalStretch) return;
    }
    const auto f = CurveOf(curve);
    // The unlimited mapping value of a level, as the 24-bit scale factor needs it.
    auto mapping = [&](double level) {
        // The share is looked up by whole level, while Stretch works on the fractional luminance.
        if (curve != Curve::Stretch) return f(c[size_t(level)]);
        if (level < low) return 0.0;
        if (level > high) return 255.0;
        return (level - low) * 255.0 / double(high - low);
    };
    size_t next = 0;
    for (int y = tile.y0; y < tile.y1; ++y) {
        uint8_t* row = frame.Row(y);
        for (int x = tile.x0; x < tile.x1; ++x) {
            if (grey) {
                row[x] =
                    curve == Curve::Stretch ? uint8_t(StretchLevel(row[x], low, high)) : Limit(f(c[row[x]]));
                continue;
            }
            // The index must advance before black pixels are skipped, or later pixels would get
            // the wrong luminance.
            const double l = luminance[next++];
            // A black pixel has no ratio to scale and would divide by zero, so it stays black.
            if (l <= 0.0) continue;
            // One factor for all three samples keeps their proportions until one hits the limit.
            // Red 140, green 100, blue 60 have luminance 107.4; an equalize share of 0.8 maps that
            // to 204, a factor of about 1.9, giving 255, 189 and 113. A negative Exp value ends as
            // 0.
            const double factor = mapping(curve == Curve::Stretch ? l : std::floor(l)) / l;
            for (int ch = 0; ch < 3; ++ch)
                row[3 * x + ch] = Limit(row[3 * x + ch] * factor);
        }
    }
}

bool LocalCurve(uint8_t* image, int tileSize, Curve curve) {
    if (!image) return false;
    const auto frame = FilterFrameOf(image);
    // Unlike GlobalCurve, a picture without a usable frame counts as success here and stays
    // unchanged, as it does with a tile size below 1 or larger than the picture.
    if (!frame || tileSize < 1) return true;
    const int nx = frame->width / tileSize;
    const int ny = frame->height / tileSize;
    if (nx == 0 || ny == 0) return true;
    // Tiles are worked apart from one another, so bands of tile rows run at once.
    std::atomic<bool> made{true};
    // The count shared out is tile rows, while the size passed is in pixels. Each band catches its
    // own allocation failure and records it in the shared flag; tiles finished by then stay
    // changed although the result is false.
    ForImageBands(ny, int64_t(frame->width) * frame->height, [&](int, int firstTileRow, int lastTileRow) {
        try {
            for (int j = firstTileRow; j < lastTileRow; ++j) {
                // Tile rows are laid from the top of the picture; the last takes the rows left at the bottom.
                const int top = frame->height - j * tileSize;
                // Stored rows run from the bottom up. With height 100 and tiles of 30, the three
                // tile rows cover stored rows 70 to 99, 40 to 69 and 0 to 39.
                const int bottom = j == ny - 1 ? 0 : top - tileSize;
                for (int i = 0; i < nx; ++i) {
                    // The last tile also takes the columns left over: width 100 with tiles of 30
                    // gives it columns 60 to 99.
                    const int x1 = i == nx - 1 ? frame->width : (i + 1) * tileSize;
                    CurveTile(*frame, {i * tileSize, x1, bottom, top}, curve);
                }
            }
        } catch (const std::bad_alloc&) {
            made = false;
        }
    });
    return made;
}

bool ConvolveFamily(uint8_t* image, KernelFamily family, int size, int passes, int strength) {
    const KernelEntry* kernel = BuiltinKernel(family, size);
    return kernel && DibConvolve(image, *kernel, passes, strength);
}

}  // namespace

bool DibEqualize(uint8_t* image) {
    return GlobalCurve(image, Curve::Equalize);
}
bool DibEqualizeLog(uint8_t* image) {
    return GlobalCurve(image, Curve::Log);
}
bool DibEqualizeExp(uint8_t* image) {
    return GlobalCurve(image, Curve::Exp);
}
bool DibStretch(uint8_t* image) {
    return GlobalCurve(image, Curve::Stretch);
}
bool DibLocalEqualize(uint8_t* image, int tile) {
    return LocalCurve(image, tile, Curve::Equalize);
}
bool DibLocalEqualizeLog(uint8_t* image, int tile) {
    return LocalCurve(image, tile, Curve::Log);
}
bool DibLocalEqualizeExp(uint8_t* image, int tile) {
    return LocalCurve(image, tile, Curve::Exp);
}
bool DibLocalStretch(uint8_t* image, int tile) {
    return LocalCurve(image, tile, Curve::Stretch);
}

bool DibRankFilter(uint8_t* image, int window, int passes, int rank) {
    const auto frame = FilterFrameOf(image);
    if (!frame) return false;
    if (window < 1) return false;
    const int r = (window - 1) / 2;
    // Turns the percentage into an index among the sorted samples. For a window of 3, rank 0 picks
    // the smallest, 50 picks index 8 * 50 / 100 = 4, the middle of nine, and 100 picks index 8,
    // the largest.
    const size_t pick = size_t(window * window - 1) * size_t(std::clamp(rank, 0, 100)) / 100;
    const size_t ch = size_t(frame->channels);
    const size_t rowBytes = size_t(frame->width) * ch;
    const int span = 2 * r + 1;  // rows of the window
    // Inner bytes of a row, and whether the median networks cover them.
    const size_t from = size_t(r) * ch;
    // The max keeps `to` from falling below `from` in a narrow picture, where the unsigned
    // difference would wrap. With width 4 and a window of 7 both are 3 columns and no byte is
    // filtered.
    const size_t to = size_t(std::max(frame->width - r, r)) * ch;
    constexpr size_t kNetworkBytes = 16;
    // The test is on the picked index, not the rank, so rank 55 with a window of 3 also lands on
    // index 4 and qualifies.
    const bool network =
        HasMedianNetwork(window) && pick == size_t(window * window / 2) && to - from >= kNetworkBytes;
    // Output row y from the rows as they were before the pass, row sy at before(sy); `rows` and `samples`
    // are scratch.
    const auto makeRow = [&](int y, const auto& before, std::vector<const uint8_t*>& rows,
                             std::vector<uint8_t>& samples) {
        for (int k = 0; k < span; ++k)
            rows[size_t(k)] = before(y - r + k);
        uint8_t* out = frame->Row(y);
        if (network) {
            MedianNetworkRow(rows.data(), window, out, from, to, ch);
            return;
        }
        // Steps through bytes, but reaches sideways in whole pixels, so each channel is ranked
        // only against itself.
        for (size_t at = from; at < to; ++at) {
            size_t n = 0;
            for (const uint8_t* in : rows)
                for (int wx = -r; wx <= r; ++wx)
                    samples[n++] = in[ptrdiff_t(at) + wx * ptrdiff_t(ch)];
            // Only the picked position needs to be right, so a full sort is avoided. The call
            // reorders `samples`, which is why they are gathered afresh for each output byte.
            std::nth_element(samples.begin(), samples.begin() + ptrdiff_t(pick), samples.end());
            out[at] = samples[pick];
        }
    };
    const int inner = frame->height - 2 * r;
    // No row has a full window above and below it, so the picture stays as it is and this counts
    // as success.
    if (inner <= 0) return true;
    // A large image is worked in bands, each in place with a ring of its own rows as they were; the rows
    // just outside a band are copied for it before any band writes.
    const int64_t pixels = int64_t(frame->width) * frame->height;
    // No more bands than inner rows, so that each band gets at least one.
    const int bands = std::min(ImageBandCount(), inner);
    if (pixels >= kImageBandMinPixels && bands > 1) {
        const size_t haloBytes = size_t(r) * rowBytes;
        std::vector<uint8_t> halos, rings;
        try {
            // Per band, r rows from before its first row and r from after its last, then a ring of
            // one window height. Both are allocated before the first pass, so failure leaves the
            // picture unchanged.
            halos.resize(size_t(bands) * 2 * haloBytes);
            rings.resize(size_t(bands) * size_t(span) * rowBytes);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Multiplying before dividing spreads the remainder: 10 inner rows in 4 bands start at
        // offsets 0, 2, 5 and 7. The start of band `bands` is the end of the last one.
        const auto bandStart = [&](int b) { return r + int(int64_t(inner) * b / bands); };
        for (int pass = 0; pass < passes; ++pass) {
            // The halos are taken again for each pass because the pass before changed those rows.
            // All are copied before any band runs, so they hold true input even where a band is
            // shorter than r rows.
            for (int b = 0; b < bands; ++b) {
                uint8_t* halo = halos.data() + size_t(b) * 2 * haloBytes;
                for (int k = 0; k < r; ++k) {
                    std::memcpy(halo + size_t(k) * rowBytes, frame->Row(bandStart(b) - r + k), rowBytes);
                    std::memcpy(halo + haloBytes + size_t(k) * rowBytes, frame->Row(bandStart(b + 1) + k),
                                rowBytes);
                }
            }
            ForImageBands(bands, pixels, [&](int, int firstBand, int lastBand) {
                std::vector<const uint8_t*> rows(static_cast<size_t>(span));
                std::vector<uint8_t> samples(size_t(window) * size_t(window));
                for (int b = firstBand; b < lastBand; ++b) {
                    const int top = bandStart(b), bottom = bandStart(b + 1);
                    const uint8_t* halo = halos.data() + size_t(b) * 2 * haloBytes;
                    uint8_t* ring = rings.data() + size_t(b) * size_t(span) * rowBytes;
                    // Finds a row's input in one of three places: the halo before the band, the
                    // halo after it, or the band's ring. Reading the picture directly could see
                    // rows already overwritten by this band or a neighbour.
                    const auto before = [&](int sy) -> const uint8_t* {
                        if (sy < top) return halo + size_t(sy - top + r) * rowBytes;
                        if (sy >= bottom) return halo + haloBytes + size_t(sy - bottom) * rowBytes;
                        return ring + size_t(sy % span) * rowBytes;
                    };
                    int ready = top;
                    for (int y = top; y < bottom; ++y) {
                        // Loads rows up to y + r before row y is written. Row y + r takes the slot
                        // of row y - r - 1, which was last needed for row y - 1, so the window
                        // never loses a row. Rows from `bottom` on come from the halo.
                        for (; ready <= y + r && ready < bottom; ++ready)
                            std::memcpy(ring + size_t(ready % span) * rowBytes, frame->Row(ready), rowBytes);
                        makeRow(y, before, rows, samples);
                    }
                }
            });
        }
        return true;
    }
    // Otherwise rows are written in place; a ring keeps each row as it was until the last window reading
    // it has passed.
    std::vector<uint8_t> ring;
    try {
        ring.resize(size_t(span) * rowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto kept = [&](int sy) { return ring.data() + size_t(sy % span) * rowBytes; };
    std::vector<uint8_t> samples(size_t(window) * size_t(window));
    std::vector<const uint8_t*> rows(static_cast<size_t>(span));
    for (int pass = 0; pass < passes; ++pass) {
        // Starts again from row 0 so that each pass reads the output of the one before. With
        // passes of 0 or less the loop is skipped and the result is still true.
        int ready = 0;
        for (int y = r; y < frame->height - r; ++y) {
            for (; ready <= y + r; ++ready)
                std::memcpy(kept(ready), frame->Row(ready), rowBytes);
            makeRow(y, kept, rows, samples);
        }
    }
    return true;
}

// `size` is a code that selects a kernel or rank window, whereas `window` is used only as the tile
// size of the local histogram curves. Those curves ignore passes and strength.
bool DibEnhanceFilter(uint8_t* image, int size, int passes, int strength, int window, int rank, int filter,
                      int scope, int method) {
    constexpr int kWindows[kKernelSizeCodes] = {3, 5, 7};
    switch (filter) {
        case kEnhanceLopass:
            return ConvolveFamily(image, KernelFamily::Lopass, size, passes, strength);
        case kEnhanceHipass:
            return ConvolveFamily(image, KernelFamily::Hipass, size, passes, strength);
        case kEnhanceGauss:
            return ConvolveFamily(image, KernelFamily::Gauss, size, passes, strength);
        case kEnhanceHigauss:
            return ConvolveFamily(image, KernelFamily::Higauss, size, passes, strength);
        case kEnhanceUnsharp:
            return ConvolveFamily(image, KernelFamily::Unsharp, size, passes, strength);
        case kEnhanceMedian:
        case kEnhanceRank:
            // `size` indexes kWindows directly, so it must be checked first; codes 0, 1 and 2
            // stand for windows of 3, 5 and 7.
            if (size < 0 || size >= kKernelSizeCodes) return false;
            return DibRankFilter(image, kWindows[size], passes,
                                 filter == kEnhanceMedian ? kMedianRank : rank);
        // The one case that goes on past the switch, to choose a curve by method and scope.
        case kEnhanceHistogram:
            break;
        default:
            return false;
    }
    using Global = bool (*)(uint8_t*);
    using Local = bool (*)(uint8_t*, int);
    // Both tables are indexed by `method`, so their order must follow the method codes; the range
    // check below has to come before the lookup.
    constexpr Global kGlobal[] = {DibEqualize, DibEqualizeLog, DibEqualizeExp, DibStretch};
    constexpr Local kLocal[] = {DibLocalEqualize, DibLocalEqualizeLog, DibLocalEqualizeExp, DibLocalStretch};
    if (method < kEnhanceEqualize || method > kEnhanceStretch) return false;
    if (scope == kEnhanceWholePicture) return kGlobal[method](image);
    if (scope == kEnhanceTiles) return kLocal[method](image, window);
    return false;
}
