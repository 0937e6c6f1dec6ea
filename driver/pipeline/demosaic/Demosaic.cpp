// Demosaic.cpp - the bilinear Bayer demosaic with its border pass, for 8- and 16-bit samples.
#include "driver/pipeline/demosaic/Demosaic.h"

#include <array>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"

namespace zv {
namespace {

enum Colour : uint8_t { kRed, kGreen, kBlue };

// Colour at (row & 1, column & 1) of each pattern code's cell.
constexpr Colour kDemosaicCells[4][2][2] = {
    {{kGreen, kRed}, {kBlue, kGreen}},
    {{kRed, kGreen}, {kGreen, kBlue}},
    {{kBlue, kGreen}, {kGreen, kRed}},
    {{kGreen, kBlue}, {kRed, kGreen}},
};

template <typename T>
struct Frames {
    const T* raw;
    T* out;
    int width;
    int height;
    int channels;
    size_t pitch;
    bool topDown;

    T* Pixel(int r, int c) const {
        const int row = topDown ? r : height - 1 - r;
        return out + row * pitch + static_cast<size_t>(c) * channels;
    }
    int Raw(int r, int c) const { return raw[static_cast<size_t>(r) * width + c]; }
};

// ceil(2^32 / n): (x * it) >> 32 is x / n truncated for every x below 2^29, far above any sum of 8 samples.
constexpr uint64_t kBorderReciprocal[9] = {0,         1ull << 32, 2147483648, 1431655766, 1073741824,
                                           858993460, 715827883,  613566757,  536870912};

// A colour's truncated mean of `count` neighbours summing to `sum`, limited to the largest sample.
inline uint32_t BorderMean(uint32_t sum, uint32_t count, uint32_t max) {
    const auto mean = static_cast<uint32_t>((uint64_t{sum} * kBorderReciprocal[count]) >> 32);
    return mean > max ? max : mean;
}

// The colours but the own one from their neighbour sums.
template <typename T>
inline void BorderMeans(T* px, int own, const uint32_t sum[3], const uint32_t count[3], uint32_t max) {
    for (int k = 0; k < 3; ++k) {
        if (k == own || count[k] == 0) continue;
        px[k] = static_cast<T>(BorderMean(sum[k], count[k], max));
    }
}

// A pixel on the frame's edge: only the neighbours inside the frame count.
template <typename T>
void BorderPixel(const Frames<T>& f, const uint8_t* codes, int r, int c, uint32_t max) {
    T* px = f.Pixel(r, c);
    const int own = codes[(c & 1) * 2 + (r & 1)];
    px[own] = static_cast<T>(f.Raw(r, c));
    uint32_t sum[3] = {};
    uint32_t count[3] = {};
    const int firstRow = r > 0 ? r - 1 : 0, lastRow = r + 1 < f.height ? r + 1 : r;
    const int firstColumn = c > 0 ? c - 1 : 0, lastColumn = c + 1 < f.width ? c + 1 : c;
    for (int nr = firstRow; nr <= lastRow; ++nr) {
        const T* line = f.raw + static_cast<size_t>(nr) * f.width;
        for (int nc = firstColumn; nc <= lastColumn; ++nc) {
            if (nr == r && nc == c) continue;
            const int k = codes[(nc & 1) * 2 + (nr & 1)];
            sum[k] += line[nc];
            ++count[k];
        }
    }
    BorderMeans(px, own, sum, count, max);
}

// The neighbours of a pixel with all eight inside the frame: the two across, the two along and the four
// diagonal ones each share a colour code.
struct NeighbourGroup {
    int code;
    uint32_t sum;
    uint32_t count;
};

template <typename T>
std::array<NeighbourGroup, 3> InsideGroups(const T* row, int width, const uint8_t* codes, int r, int c) {
    const T* up = row - width;
    const T* down = row + width;
    return {{{codes[((c + 1) & 1) * 2 + (r & 1)], uint32_t{row[c - 1]} + row[c + 1], 2},
             {codes[(c & 1) * 2 + ((r + 1) & 1)], uint32_t{up[c]} + down[c], 2},
             {codes[((c + 1) & 1) * 2 + ((r + 1) & 1)],
              uint32_t{up[c - 1]} + up[c + 1] + down[c - 1] + down[c + 1], 4}}};
}

template <typename T>
void BorderInside(const T* raw, int width, const uint8_t* codes, int r, int c, uint32_t max, T* px) {
    const T* row = raw + static_cast<size_t>(r) * width;
    const int own = codes[(c & 1) * 2 + (r & 1)];
    px[own] = row[c];
    uint32_t sum[3] = {};
    uint32_t count[3] = {};
    for (const NeighbourGroup& g : InsideGroups(row, width, codes, r, c)) {
        sum[g.code] += g.sum;
        count[g.code] += g.count;
    }
    BorderMeans(px, own, sum, count, max);
}

template <typename T>
void BorderPixelInside(const Frames<T>& f, const uint8_t* codes, int r, int c, uint32_t max) {
    BorderInside(f.raw, f.width, codes, r, c, max, f.Pixel(r, c));
}

// One frame row of the border pass: every pixel, or with `ends` only columns 0, 1, width - 2, width - 1.
template <typename T>
void BorderRow(const Frames<T>& f, const uint8_t* codes, int r, uint32_t max, bool ends) {
    const bool edgeRow = r == 0 || r == f.height - 1;
    for (int c = 0; c < f.width; ++c) {
        if (ends && c == 2) c = f.width - 2;
        if (edgeRow || c == 0 || c == f.width - 1)
            BorderPixel(f, codes, r, c, max);
        else
            BorderPixelInside(f, codes, r, c, max);
    }
}

template <typename T>
void Border(uint8_t pattern, const uint8_t* table, const T* raw, T* out, int width, int height,
            uint8_t bitDepth, uint8_t channels, bool topDown) {
    if (width < 4 || height < 4 || channels < 3) return;
    const Frames<T> f{raw, out, width, height, channels, RowPitch<T>(width, channels), topDown};
    const uint8_t* codes = table + (pattern & 3) * 4;
    const uint32_t max = MaxSample<T>(bitDepth);
    for (int r = 0; r < height; ++r)
        BorderRow(f, codes, r, max, r >= 2 && r < height - 2);
}

// The four kinds of site in the interior; green sites differ by the colour of their row.
enum Site { kRedSite, kBlueSite, kGreenInRedRow, kGreenInBlueRow };

// Red and blue positions are compile-time so each pixel is three plain stores.
template <Site S, bool Bgr, typename T>
inline void Interior(const T* up, const T* row, const T* down, int c, T* px) {
    constexpr int red = Bgr ? 2 : 0;
    constexpr int blue = 2 - red;
    if constexpr (S == kRedSite || S == kBlueSite) {
        constexpr int own = S == kRedSite ? red : blue;
        constexpr int other = S == kRedSite ? blue : red;
        px[own] = row[c];
        px[1] = static_cast<T>((up[c] + down[c] + row[c - 1] + row[c + 1]) >> 2);
        px[other] = static_cast<T>((up[c - 1] + up[c + 1] + down[c - 1] + down[c + 1]) >> 2);
    } else {
        constexpr int across = S == kGreenInRedRow ? red : blue;
        constexpr int along = S == kGreenInRedRow ? blue : red;
        px[1] = static_cast<T>((row[c] + up[c - 1]) >> 1);
        px[across] = static_cast<T>((row[c - 1] + row[c + 1]) >> 1);
        px[along] = static_cast<T>((up[c] + down[c]) >> 1);
    }
}

Site SiteOf(uint8_t pattern, int r, int c) {
    const Colour colour = kDemosaicCells[pattern & 3][r & 1][c & 1];
    if (colour == kRed) return kRedSite;
    if (colour == kBlue) return kBlueSite;
    return kDemosaicCells[pattern & 3][r & 1][(c + 1) & 1] == kRed ? kGreenInRedRow : kGreenInBlueRow;
}

// One frame row of cells: the sites alternate between S0 (even columns) and S1 (odd columns).
template <Site S0, Site S1, bool Bgr, int Comp, typename T>
void CellRow(const Frames<T>& f, int r, int cellColumns, bool simd) {
    const T* row = f.raw + static_cast<size_t>(r) * f.width;
    const T* up = row - f.width;
    const T* down = row + f.width;
    int first = 0;
    if constexpr (Comp == 3) {
        if (simd && cpuHasAvx2) first = BilinearRowAvx2(up, row, down, f.Pixel(r, 2), cellColumns, S0, Bgr);
        // SSE4.1 takes what is left of a whole vector of it.
        if (simd) {
            const int pixels = 2 * first;
            first += BilinearRowSse41(up + pixels, row + pixels, down + pixels, f.Pixel(r, 2 + pixels),
                                      cellColumns - first, S0, Bgr);
        }
    }
    T* px = f.Pixel(r, 2 + 2 * first);
    for (int k = first, c = 2 + 2 * first; k < cellColumns; ++k, c += 2, px += 2 * Comp) {
        Interior<S0, Bgr>(up, row, down, c, px);
        Interior<S1, Bgr>(up, row, down, c + 1, px + Comp);
    }
}

template <bool Bgr, int Comp, typename T>
void RowOfSites(const Frames<T>& f, uint8_t pattern, int r, int cellColumns, bool simd) {
    switch (SiteOf(pattern, r, 0)) {
        case kRedSite:
            return CellRow<kRedSite, kGreenInRedRow, Bgr, Comp>(f, r, cellColumns, simd);
        case kGreenInRedRow:
            return CellRow<kGreenInRedRow, kRedSite, Bgr, Comp>(f, r, cellColumns, simd);
        case kBlueSite:
            return CellRow<kBlueSite, kGreenInBlueRow, Bgr, Comp>(f, r, cellColumns, simd);
        case kGreenInBlueRow:
            return CellRow<kGreenInBlueRow, kBlueSite, Bgr, Comp>(f, r, cellColumns, simd);
    }
}

template <bool Bgr, int Comp, typename T>
void CellRows(const Frames<T>& f, uint8_t pattern, int cellColumns, int firstCell, int lastCell, bool simd) {
    for (int k = firstCell; k < lastCell; ++k) {
        RowOfSites<Bgr, Comp>(f, pattern, 2 + 2 * k, cellColumns, simd);
        RowOfSites<Bgr, Comp>(f, pattern, 3 + 2 * k, cellColumns, simd);
    }
}

template <typename T>
void Bilinear(bool bgr, uint8_t pattern, const uint8_t* table, int width, int height, const T* raw, T* out,
              uint8_t bitDepth, uint8_t channels, bool topDown) {
    // The driver's flag word allows vector kernels; the processor must offer the instruction set too.
    const bool simd = LogOn(USE_SIMD);
    const int cells = BilinearCellRows(width, height);
    if (!BilinearSplitsBorder(width, height)) {
        Border(pattern, table, raw, out, width, height, bitDepth, channels, topDown);
        DemosaicBilinearCells(bgr, pattern, width, height, raw, out, channels, topDown, 0, cells, simd);
        return;
    }
    // A few cell rows at a time with the border pixels at their ends, which are then still in the cache.
    constexpr int kCellsAtATime = 8;
    DemosaicBorderEdgeRows(pattern, table, raw, out, width, height, bitDepth, channels, topDown);
    for (int first = 0; first < cells; first += kCellsAtATime) {
        const int last = first + kCellsAtATime < cells ? first + kCellsAtATime : cells;
        DemosaicBorderRowEnds(pattern, table, raw, out, width, height, bitDepth, channels, topDown, first,
                              last);
        DemosaicBilinearCells(bgr, pattern, width, height, raw, out, channels, topDown, first, last, simd);
    }
}

}  // namespace

int BilinearCellRows(int width, int height) {
    if (height <= 4 || width <= 4) return 0;
    return (height - 3) / 2;
}

bool BilinearSplitsBorder(int width, int height) {
    return width % 2 == 0 && height % 2 == 0 && BilinearCellRows(width, height) > 0;
}

template <typename T>
void DemosaicBorderEdgeRows(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                            int height, uint8_t bitDepth, uint8_t channels, bool topDown) {
    if (width < 4 || height < 4 || channels < 3) return;
    const Frames<T> f{raw, out, width, height, channels, RowPitch<T>(width, channels), topDown};
    const uint32_t max = MaxSample<T>(bitDepth);
    for (const int r : {0, 1, height - 2, height - 1})
        BorderRow(f, codes + (pattern & 3) * 4, r, max, false);
}

template <typename T>
void DemosaicBorderRowEnds(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                           int height, uint8_t bitDepth, uint8_t channels, bool topDown, int firstCell,
                           int lastCell) {
    const int first = firstCell < 0 ? 0 : firstCell;
    const int cellRows = BilinearCellRows(width, height);
    const int last = lastCell < cellRows ? lastCell : cellRows;
    // The last cell row of a frame of odd height ends on a full border row, which is not its to do.
    const int lastRow = 2 + 2 * last < height - 2 ? 2 + 2 * last : height - 2;
    DemosaicBorderRows(pattern, codes, raw, out, width, height, bitDepth, channels, topDown, 2 + 2 * first,
                       lastRow);
}

template <typename T>
void DemosaicBorderRows(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                        int height, uint8_t bitDepth, uint8_t channels, bool topDown, int firstRow,
                        int lastRow) {
    if (width < 4 || height < 4 || channels < 3) return;
    const Frames<T> f{raw, out, width, height, channels, RowPitch<T>(width, channels), topDown};
    const uint32_t max = MaxSample<T>(bitDepth);
    for (int r = firstRow < 0 ? 0 : firstRow; r < lastRow && r < height; ++r)
        BorderRow(f, codes + (pattern & 3) * 4, r, max, r >= 2 && r < height - 2);
}

template <typename T>
T DemosaicBorderGreen(uint8_t pattern, const ColourCodeTable codes, const T* raw, int width, int r, int c,
                      uint8_t bitDepth) {
    const uint8_t* cell = codes + (pattern & 3) * 4;
    const T* row = raw + static_cast<size_t>(r) * width;
    if (cell[(c & 1) * 2 + (r & 1)] == kGreen) return row[c];
    uint32_t sum = 0;
    uint32_t count = 0;
    for (const NeighbourGroup& g : InsideGroups(row, width, cell, r, c)) {
        if (g.code != kGreen) continue;
        sum += g.sum;
        count += g.count;
    }
    return count == 0 ? T{0} : static_cast<T>(BorderMean(sum, count, MaxSample<T>(bitDepth)));
}

template void DemosaicBorderEdgeRows<uint8_t>(uint8_t, const ColourCodeTable, const uint8_t*, uint8_t*, int,
                                              int, uint8_t, uint8_t, bool);
template void DemosaicBorderEdgeRows<uint16_t>(uint8_t, const ColourCodeTable, const uint16_t*, uint16_t*,
                                               int, int, uint8_t, uint8_t, bool);
template void DemosaicBorderRowEnds<uint8_t>(uint8_t, const ColourCodeTable, const uint8_t*, uint8_t*, int,
                                             int, uint8_t, uint8_t, bool, int, int);
template void DemosaicBorderRowEnds<uint16_t>(uint8_t, const ColourCodeTable, const uint16_t*, uint16_t*, int,
                                              int, uint8_t, uint8_t, bool, int, int);
template void DemosaicBorderRows<uint8_t>(uint8_t, const ColourCodeTable, const uint8_t*, uint8_t*, int, int,
                                          uint8_t, uint8_t, bool, int, int);
template void DemosaicBorderRows<uint16_t>(uint8_t, const ColourCodeTable, const uint16_t*, uint16_t*, int,
                                           int, uint8_t, uint8_t, bool, int, int);
template uint8_t DemosaicBorderGreen<uint8_t>(uint8_t, const ColourCodeTable, const uint8_t*, int, int, int,
                                              uint8_t);
template uint16_t DemosaicBorderGreen<uint16_t>(uint8_t, const ColourCodeTable, const uint16_t*, int, int,
                                                int, uint8_t);

template <typename T>
void DemosaicBilinearCells(bool colorBgr, uint8_t pattern, int width, int height, const T* raw, T* out,
                           uint8_t channels, bool topDown, int firstCell, int lastCell, bool simd) {
    if (height <= 4 || width <= 4 || (channels != 3 && channels != 4)) return;
    const int cellColumns = (width - 3) / 2;
    const int cellRows = (height - 3) / 2;
    if (firstCell < 0) firstCell = 0;
    if (lastCell > cellRows) lastCell = cellRows;
    const Frames<T> f{raw, out, width, height, channels, RowPitch<T>(width, channels), topDown};
    simd = simd && cpuHasSse41;
    if (channels == 4) {
        if (colorBgr) return CellRows<true, 4>(f, pattern, cellColumns, firstCell, lastCell, simd);
        return CellRows<false, 4>(f, pattern, cellColumns, firstCell, lastCell, simd);
    }
    if (colorBgr) return CellRows<true, 3>(f, pattern, cellColumns, firstCell, lastCell, simd);
    CellRows<false, 3>(f, pattern, cellColumns, firstCell, lastCell, simd);
}

template void DemosaicBilinearCells<uint8_t>(bool, uint8_t, int, int, const uint8_t*, uint8_t*, uint8_t, bool,
                                             int, int, bool);
template void DemosaicBilinearCells<uint16_t>(bool, uint8_t, int, int, const uint16_t*, uint16_t*, uint8_t,
                                              bool, int, int, bool);

void DemosaicBorder8(uint8_t pattern, const ColourCodeTable codes, const uint8_t* raw, uint8_t* out,
                     int width, int height, int32_t, uint8_t bitDepth, uint8_t channels, bool topDown) {
    Border(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
}

void DemosaicBorder16(uint8_t pattern, const ColourCodeTable codes, const uint16_t* raw, uint16_t* out,
                      int width, int height, int32_t, uint8_t bitDepth, uint8_t channels, bool topDown) {
    Border(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
}

void DemosaicBilinear8Bgr(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                          const uint8_t* raw, uint8_t* out, uint8_t bitDepth, uint8_t channels,
                          bool topDown) {
    Bilinear(true, pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
}

void DemosaicBilinear8Rgb(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                          const uint8_t* raw, uint8_t* out, uint8_t bitDepth, uint8_t channels,
                          bool topDown) {
    Bilinear(false, pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
}

void DemosaicBilinear16Bgr(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                           const uint16_t* raw, uint16_t* out, uint8_t bitDepth, uint8_t channels,
                           bool topDown) {
    Bilinear(true, pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
}

void DemosaicBilinear16Rgb(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                           const uint16_t* raw, uint16_t* out, uint8_t bitDepth, uint8_t channels,
                           bool topDown) {
    Bilinear(false, pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
}

}  // namespace zv
