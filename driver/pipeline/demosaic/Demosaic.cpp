// Demosaic.cpp - the bilinear Bayer demosaic with its border pass, for 8- and 16-bit samples.
#include "driver/pipeline/demosaic/Demosaic.h"

#include <array>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/DemosaicEdgeBorder.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/demosaic/PlaneFrame.h"

namespace zv {
namespace {

// Rebuilds three colours per pixel from a Bayer mosaic: a border pass for the frame's outer two
// rows and columns, and a bilinear interior done in 2 x 2 cells. The whole-frame entry points
// funnel into Bilinear, which either runs the border and then all cells, or alternates small
// batches of cell rows with the border pixels at their ends. Each interior row is resolved once
// from its pattern to a compile-time pair of sites, then vector rows take the leading cells and a
// scalar loop finishes the rest. The functions keep no state of their own between calls, so
// callers can hand out separate ranges of cell rows.
enum Colour : uint8_t { kRed, kGreen, kBlue };

// Colour at (row & 1, column & 1) of each pattern code's cell.
constexpr Colour kDemosaicCells[4][2][2] = {
    {{kGreen, kRed}, {kBlue, kGreen}},
    {{kRed, kGreen}, {kGreen, kBlue}},
    {{kBlue, kGreen}, {kGreen, kRed}},
    {{kGreen, kBlue}, {kRed, kGreen}},
};

// One call's raw input and output geometry; it owns neither buffer. Raw rows are exactly width
// samples apart, while output rows are pitch apart.
template <typename T>
struct Frames {
    const T* raw;
    T* out;
    int width;
    int height;
    int channels;
    // Counted in samples of T, not bytes, because Pixel adds it to a T pointer.
    size_t pitch;
    bool topDown;

    // Flips only the row; columns run left to right either way, so callers take one pointer per
    // row and step it by channels. With height 480 and topDown clear, frame row 2 lands in output
    // row 477.
    T* Pixel(int r, int c) const {
        const int row = topDown ? r : height - 1 - r;
        return out + row * pitch + static_cast<size_t>(c) * channels;
    }
};

// ceil(2^32 / n): (x * it) >> 32 is x / n truncated for every x below 2^29, far above any sum of 8 samples.
constexpr uint64_t kBorderReciprocal[9] = {0,         1ull << 32, 2147483648, 1431655766, 1073741824,
                                           858993460, 715827883,  613566757,  536870912};

// A colour's truncated mean of `count` neighbours summing to `sum`, limited to the largest sample.
inline uint32_t BorderMean(uint32_t sum, uint32_t count, uint32_t max) {
    // The product needs 64 bits, since the reciprocals alone nearly fill 32. For sum 1000 and
    // count 3, 1000 * 1431655766 >> 32 is 333. A count of 0 picks the zero entry and gives 0
    // without dividing.
    const auto mean = static_cast<uint32_t>((uint64_t{sum} * kBorderReciprocal[count]) >> 32);
    return mean > max ? max : mean;
}

// The neighbours of a pixel with all eight inside the frame: the two across, the two along and the four
// diagonal ones each share a colour code.
struct NeighbourGroup {
    // Value from the colour code table, so what it means for red and blue depends on the output's
    // sample order.
    int code;
    // Plain sum, not yet divided: groups of the same colour have to be added up before the one
    // truncating division.
    uint32_t sum;
    uint32_t count;
};

// `row` points at column 0 of frame row r, and `codes` at the four entries of one pattern, indexed
// (column & 1) * 2 + (row & 1). Stepping across flips the column parity, stepping along flips the
// row parity and a diagonal step flips both, which is how each group finds its code. No bounds are
// checked, so r and c must be at least one pixel away from every frame edge.
template <typename T>
std::array<NeighbourGroup, 3> InsideGroups(const T* row, int width, const uint8_t* codes, int r, int c) {
    const T* up = row - width;
    const T* down = row + width;
    return {{{codes[((c + 1) & 1) * 2 + (r & 1)], uint32_t{row[c - 1]} + row[c + 1], 2},
             {codes[(c & 1) * 2 + ((r + 1) & 1)], uint32_t{up[c]} + down[c], 2},
             {codes[((c + 1) & 1) * 2 + ((r + 1) & 1)],
              uint32_t{up[c - 1]} + up[c + 1] + down[c - 1] + down[c + 1], 4}}};
}

// The border pass's pixels of rows [first, last) (all of a row at the top and bottom, its ends elsewhere).
template <typename T>
void BorderRows(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width, int height,
                uint8_t bitDepth, uint8_t channels, bool topDown, int first, int last) {
    // Below 4 rows or columns the two-pixel borders of opposite sides would overlap, and fewer
    // than 3 channels cannot hold a colour pixel; nothing is written then.
    if (width < 4 || height < 4 || channels < 3) return;
    const PlaneFrame<T> f{raw,
                          out,
                          width,
                          height,
                          channels,
                          RowPitch<T>(width, channels),
                          topDown,
                          codes + (pattern & 3) * 4,
                          static_cast<int>(MaxSample<T>(bitDepth)),
                          bitDepth};
    // The rows between the full ones differ only by their parity.
    EdgeBorderPlan plans[2][2];
    // Two consecutive rows give one plan set for each row parity; the index by kBorderRows & 1
    // files each where the loop's r & 1 looks it up.
    EdgeBorderPlans(f, kBorderRows, plans[kBorderRows & 1]);
    EdgeBorderPlans(f, kBorderRows + 1, plans[(kBorderRows + 1) & 1]);
    // Ranges reaching outside the frame are cut to it, and an empty range writes nothing.
    for (int r = first < 0 ? 0 : first; r < last && r < height; ++r) {
        // A null plan goes with a full row; the other rows get the plans prepared for their
        // parity.
        const bool whole = r < kBorderRows || r >= height - kBorderRows;
        EdgeBorderRow(f, r, whole ? nullptr : plans[r & 1]);
    }
}

template <typename T>
void Border(uint8_t pattern, const uint8_t* table, const T* raw, T* out, int width, int height,
            uint8_t bitDepth, uint8_t channels, bool topDown) {
    BorderRows(pattern, table, raw, out, width, height, bitDepth, channels, topDown, 0, height);
}

// The four kinds of site in the interior; green sites differ by the colour of their row.
enum Site { kRedSite, kBlueSite, kGreenInRedRow, kGreenInBlueRow };

// Red and blue positions are compile-time so each pixel is three plain stores.
template <Site S, bool Bgr, typename T>
inline void Interior(const T* up, const T* row, const T* down, int c, T* px) {
    // Red and blue swap between samples 0 and 2 while green stays at 1. Only these three are
    // written, so the fourth sample of a 4-channel pixel keeps what it held.
    constexpr int red = Bgr ? 2 : 0;
    constexpr int blue = 2 - red;
    if constexpr (S == kRedSite || S == kBlueSite) {
        constexpr int own = S == kRedSite ? red : blue;
        constexpr int other = S == kRedSite ? blue : red;
        px[own] = row[c];
        // The samples promote to int, so even four of 65535 (262140) cannot overflow. The shift
        // truncates: neighbours 10, 11, 12 and 14 sum to 47 and give 11. A mean cannot exceed its
        // largest input, so no limit is needed here, unlike in BorderMean.
        px[1] = static_cast<T>((up[c] + down[c] + row[c - 1] + row[c + 1]) >> 2);
        px[other] = static_cast<T>((up[c - 1] + up[c + 1] + down[c - 1] + down[c + 1]) >> 2);
    } else {
        // In a red row a green site has red to its left and right and blue above and below; in a
        // blue row it is the other way round.
        constexpr int across = S == kGreenInRedRow ? red : blue;
        constexpr int along = S == kGreenInRedRow ? blue : red;
        px[1] = static_cast<T>((row[c] + up[c - 1]) >> 1);
        px[across] = static_cast<T>((row[c - 1] + row[c + 1]) >> 1);
        px[along] = static_cast<T>((up[c] + down[c]) >> 1);
    }
}

// A green cell entry alone does not tell which colour lies beside it, so the other column of the
// same row decides. For pattern 0, row 2 starts green with red next to it and gives
// kGreenInRedRow, while row 3 starts with kBlueSite.
Site SiteOf(uint8_t pattern, int r, int c) {
    const Colour colour = kDemosaicCells[pattern & 3][r & 1][c & 1];
    if (colour == kRed) return kRedSite;
    if (colour == kBlue) return kBlueSite;
    return kDemosaicCells[pattern & 3][r & 1][(c + 1) & 1] == kRed ? kGreenInRedRow : kGreenInBlueRow;
}

// One frame row of cells: the sites alternate between S0 (even columns) and S1 (odd columns).
template <Site S0, Site S1, bool Bgr, int Comp, typename T>
void CellRow(const Frames<T>& f, int r, int cellColumns, bool simd) {
    // The neighbour rows are read without a check. Cell rows start at frame row 2 and end at
    // height - 2 at the latest, so both exist.
    const T* row = f.raw + static_cast<size_t>(r) * f.width;
    const T* up = row - f.width;
    const T* down = row + f.width;
    int first = 0;
    // Only 3-sample pixels have vector rows; 4-sample output takes the scalar loop for all its
    // cells.
    if constexpr (Comp == 3) {
        // The raw pointers stay at column 0 while the output pointer starts at column 2, the first
        // interior pixel. The return value counts finished cells of two pixels each, not pixels.
        if (simd && cpuHasAvx2) first = BilinearRowAvx2(up, row, down, f.Pixel(r, 2), cellColumns, S0, Bgr);
        // SSE4.1 takes what is left of a whole vector of it.
        if (simd) {
            // Raw and output pointers must move by the same number of pixels. With 5 cells done,
            // the raw pointers advance 10 samples and the output continues at column 12.
            const int pixels = 2 * first;
            first += BilinearRowSse41(up + pixels, row + pixels, down + pixels, f.Pixel(r, 2 + pixels),
                                      cellColumns - first, S0, Bgr);
        }
    }
    // The scalar loop resumes right after the vector cells and indexes the raw rows by absolute
    // column, so here `up`, `row` and `down` are not advanced.
    T* px = f.Pixel(r, 2 + 2 * first);
    for (int k = first, c = 2 + 2 * first; k < cellColumns; ++k, c += 2, px += 2 * Comp) {
        Interior<S0, Bgr>(up, row, down, c, px);
        Interior<S1, Bgr>(up, row, down, c + 1, px + Comp);
    }
}

// CellRow of 3-sample 16-bit pixels with the cells the 8-bit vector row takes finished into 8 bits
// (DemosaicBilinearCellsTo8); returns the cells it finished so.
template <Site S0, Site S1, bool Bgr>
int CellRowTo8(const Frames<uint16_t>& f, int r, int cellColumns, uint8_t* out8,
               const MatrixLineSetup& line) {
    const uint16_t* row = f.raw + static_cast<size_t>(r) * f.width;
    const uint16_t* up = row - f.width;
    const uint16_t* down = row + f.width;
    // The same row flip as Frames::Pixel, repeated because out8 is not the frame's own output
    // buffer. The offset 2 * 3 below skips the two border pixels.
    const size_t outRow = static_cast<size_t>(f.topDown ? r : f.height - 1 - r);
    const int first = BilinearLineRowAvx2(up, row, down, out8 + outRow * RowPitch8(f.width, 3) + 2 * 3,
                                          cellColumns, S0, line);
    // The rest of the row as CellRow makes it.
    int rest = first + BilinearRowAvx2(up + 2 * first, row + 2 * first, down + 2 * first,
                                       f.Pixel(r, 2 + 2 * first), cellColumns - first, S0, Bgr);
    // `rest` counts cells from the start of the row, including the 8-bit ones, so each stage
    // starts where the one before it stopped.
    rest += BilinearRowSse41(up + 2 * rest, row + 2 * rest, down + 2 * rest, f.Pixel(r, 2 + 2 * rest),
                             cellColumns - rest, S0, Bgr);
    uint16_t* px = f.Pixel(r, 2 + 2 * rest);
    for (int k = rest, c = 2 + 2 * rest; k < cellColumns; ++k, c += 2, px += 2 * 3) {
        Interior<S0, Bgr>(up, row, down, c, px);
        Interior<S1, Bgr>(up, row, down, c + 1, px + 3);
    }
    // Only the cells written to out8 are reported. Their pixels in the 16-bit output are left
    // unwritten, so the caller needs this count to know where valid 16-bit data begins.
    return first;
}

// The 8-bit counterpart of RowOfSites, with the same pairs of sites; a change to the pairing
// belongs in both.
template <bool Bgr>
int RowOfSitesTo8(const Frames<uint16_t>& f, uint8_t pattern, int r, int cellColumns, uint8_t* out8,
                  const MatrixLineSetup& line) {
    // Column 0 stands in for column 2, where the cells start, because both have the same parity.
    switch (SiteOf(pattern, r, 0)) {
        case kRedSite:
            return CellRowTo8<kRedSite, kGreenInRedRow, Bgr>(f, r, cellColumns, out8, line);
        case kGreenInRedRow:
            return CellRowTo8<kGreenInRedRow, kRedSite, Bgr>(f, r, cellColumns, out8, line);
        case kBlueSite:
            return CellRowTo8<kBlueSite, kGreenInBlueRow, Bgr>(f, r, cellColumns, out8, line);
        default:
            return CellRowTo8<kGreenInBlueRow, kBlueSite, Bgr>(f, r, cellColumns, out8, line);
    }
}

// Turns the run-time pattern into template arguments once per row, so the pixel loop has no colour
// tests. Each pair holds the site at even columns first, then the one at odd columns of the same
// row.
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

// Cell row k covers frame rows 2 + 2k and 3 + 2k, which have different parity and so need their
// sites resolved separately. An empty or reversed range does nothing.
template <bool Bgr, int Comp, typename T>
void CellRows(const Frames<T>& f, uint8_t pattern, int cellColumns, int firstCell, int lastCell, bool simd) {
    for (int k = firstCell; k < lastCell; ++k) {
        RowOfSites<Bgr, Comp>(f, pattern, 2 + 2 * k, cellColumns, simd);
        RowOfSites<Bgr, Comp>(f, pattern, 3 + 2 * k, cellColumns, simd);
    }
}

// `bgr` places red and blue in the interior only; the border takes their places from `table`, so
// the two must describe the same sample order. `bitDepth` likewise reaches only the border, as the
// limit of its means.
template <typename T>
void Bilinear(bool bgr, uint8_t pattern, const uint8_t* table, int width, int height, const T* raw, T* out,
              uint8_t bitDepth, uint8_t channels, bool topDown) {
    // The driver's flag word allows vector kernels; the processor must offer the instruction set too.
    const bool simd = LogOn(USE_SIMD);
    const int cells = BilinearCellRows(width, height);
    // Also taken when there are no cell rows at all, in which case the border pass covers what is
    // written and the cell call returns at once.
    if (!BilinearSplitsBorder(width, height)) {
        // The border must come first. With an odd size the cells overlap it and their values are
        // the ones that stay: at width 9 the three cells cover columns 2 to 7, and column 7 is
        // also a border column.
        Border(pattern, table, raw, out, width, height, bitDepth, channels, topDown);
        DemosaicBilinearCells(bgr, pattern, width, height, raw, out, channels, topDown, 0, cells, simd);
        return;
    }
    // A few cell rows at a time, then the border pixels at their ends, whose samples the cells have just
    // brought into the cache.
    constexpr int kCellsAtATime = 8;
    // The four full rows belong to no cell row here, so they are done once, outside the batches.
    DemosaicBorderEdgeRows(pattern, table, raw, out, width, height, bitDepth, channels, topDown);
    for (int first = 0; first < cells; first += kCellsAtATime) {
        // The last batch may be short: 20 cell rows run as [0, 8), [8, 16) and [16, 20).
        const int last = first + kCellsAtATime < cells ? first + kCellsAtATime : cells;
        DemosaicBilinearCells(bgr, pattern, width, height, raw, out, channels, topDown, first, last, simd);
        DemosaicBorderRowEnds(pattern, table, raw, out, width, height, bitDepth, channels, topDown, first,
                              last);
    }
}

}  // namespace

// Frames of 4 or fewer rows or columns are all border. Otherwise heights 5 and 6 give 1 cell row
// and height 9 gives 3, whose last frame row, 7, still has row 8 below it to read.
int BilinearCellRows(int width, int height) {
    if (height <= 4 || width <= 4) return 0;
    return (height - 3) / 2;
}

// Either size being odd makes the last cells reach into the border, and the result would then
// depend on which is written last; only even sizes may interleave the two.
bool BilinearSplitsBorder(int width, int height) {
    return width % 2 == 0 && height % 2 == 0 && BilinearCellRows(width, height) > 0;
}

template <typename T>
void DemosaicBorderEdgeRows(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                            int height, uint8_t bitDepth, uint8_t channels, bool topDown) {
    BorderRows(pattern, codes, raw, out, width, height, bitDepth, channels, topDown, 0, kBorderRows);
    BorderRows(pattern, codes, raw, out, width, height, bitDepth, channels, topDown, height - kBorderRows,
               height);
}

template <typename T>
void DemosaicBorderRowEnds(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                           int height, uint8_t bitDepth, uint8_t channels, bool topDown, int firstCell,
                           int lastCell) {
    // Out-of-range cell rows are dropped, so a worker can pass a rounded-up range. Cells [1, 3)
    // become frame rows 4 to 7; at height 9 the end is cut from 8 to 7. With no cell rows the
    // range is empty.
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
    BorderRows(pattern, codes, raw, out, width, height, bitDepth, channels, topDown, firstRow, lastRow);
}

// Precondition: pixel (r, c) is at least one row and one column inside the frame, since
// InsideGroups reads all eight neighbours unchecked.
template <typename T>
T DemosaicBorderGreen(uint8_t pattern, const ColourCodeTable codes, const T* raw, int width, int r, int c,
                      uint8_t bitDepth) {
    const uint8_t* cell = codes + (pattern & 3) * 4;
    const T* row = raw + static_cast<size_t>(r) * width;
    // Comparing a table code with kGreen works because green is 1 in both. The enum's red and blue
    // must not be compared this way, as their codes change with the sample order.
    if (cell[(c & 1) * 2 + (r & 1)] == kGreen) return row[c];
    uint32_t sum = 0;
    uint32_t count = 0;
    // At a red or blue pixel the across and along groups are both green and are pooled before
    // dividing: 10 + 20 and 30 + 41 give 101 / 4 = 25. Averaging each pair first could truncate
    // differently.
    for (const NeighbourGroup& g : InsideGroups(row, width, cell, r, c)) {
        if (g.code != kGreen) continue;
        sum += g.sum;
        count += g.count;
    }
    // The count stays 0 only if the table marks none of the neighbours as green; the result is
    // then 0.
    return count == 0 ? T{0} : static_cast<T>(BorderMean(sum, count, MaxSample<T>(bitDepth)));
}

// The header only declares these templates, so the 8- and 16-bit versions are instantiated here
// for other source files to link against. Another sample type would need its own lines.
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
    // Other channel counts write nothing, because only 3- and 4-sample versions of the row code
    // are compiled.
    if (height <= 4 || width <= 4 || (channels != 3 && channels != 4)) return;
    // Leaves two columns at the left and at least one at the right, so the last pixel of a cell
    // can still read its right neighbour. Width 8 gives 2 cells (columns 2 to 5), width 9 gives 3.
    const int cellColumns = (width - 3) / 2;
    const int cellRows = (height - 3) / 2;
    if (firstCell < 0) firstCell = 0;
    if (lastCell > cellRows) lastCell = cellRows;
    const Frames<T> f{raw, out, width, height, channels, RowPitch<T>(width, channels), topDown};
    // From here on `simd` implies SSE4.1, which CellRow relies on when it calls the SSE4.1 row
    // without a test of its own; AVX2 is still tested there.
    simd = simd && cpuHasSse41;
    if (channels == 4) {
        if (colorBgr) return CellRows<true, 4>(f, pattern, cellColumns, firstCell, lastCell, simd);
        return CellRows<false, 4>(f, pattern, cellColumns, firstCell, lastCell, simd);
    }
    if (colorBgr) return CellRows<true, 3>(f, pattern, cellColumns, firstCell, lastCell, simd);
    CellRows<false, 3>(f, pattern, cellColumns, firstCell, lastCell, simd);
}

// The vector rows are called without testing the processor, so the caller must have checked for
// AVX2. On a frame too small for cells it returns without touching `done`.
void DemosaicBilinearCellsTo8(uint8_t pattern, int width, int height, const uint16_t* raw, uint16_t* out,
                              uint8_t* out8, bool topDown, int firstCell, int lastCell,
                              const MatrixLineSetup& line, int* done) {
    if (height <= 4 || width <= 4) return;
    const int cellColumns = (width - 3) / 2;
    const int cellRows = (height - 3) / 2;
    if (firstCell < 0) firstCell = 0;
    if (lastCell > cellRows) lastCell = cellRows;
    const Frames<uint16_t> f{raw, out, width, height, 3, RowPitch16(width, 3), topDown};
    // The sample order comes from the matrix line setup, not from a parameter, so the 16-bit
    // remainder of a row has the same order as its 8-bit start.
    const auto rowOfSites = line.bgr ? RowOfSitesTo8<true> : RowOfSitesTo8<false>;
    // `done` receives two counts per cell row, one for each frame row, starting at the clamped
    // firstCell. It needs room for 2 * (lastCell - firstCell) entries after clamping.
    for (int k = firstCell; k < lastCell; ++k) {
        *done++ = rowOfSites(f, pattern, 2 + 2 * k, cellColumns, out8, line);
        *done++ = rowOfSites(f, pattern, 3 + 2 * k, cellColumns, out8, line);
    }
}

template void DemosaicBilinearCells<uint8_t>(bool, uint8_t, int, int, const uint8_t*, uint8_t*, uint8_t, bool,
                                             int, int, bool);
template void DemosaicBilinearCells<uint16_t>(bool, uint8_t, int, int, const uint16_t*, uint16_t*, uint8_t,
                                              bool, int, int, bool);

// The unnamed int32_t is ignored. This always does the whole frame's border in one call, whatever
// its size parity.
void DemosaicBorder8(uint8_t pattern, const ColourCodeTable codes, const uint8_t* raw, uint8_t* out,
                     int width, int height, int32_t, uint8_t bitDepth, uint8_t channels, bool topDown) {
    Border(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
}

void DemosaicBorder16(uint8_t pattern, const ColourCodeTable codes, const uint16_t* raw, uint16_t* out,
                      int width, int height, int32_t, uint8_t bitDepth, uint8_t channels, bool topDown) {
    Border(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
}

// `codes` must be the table for BGR order, with red at 2 and blue at 0, or the border's red and
// blue would be swapped against the interior's.
void DemosaicBilinear8Bgr(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                          const uint8_t* raw, uint8_t* out, uint8_t bitDepth, uint8_t channels,
                          bool topDown) {
    Bilinear(true, pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
}

// Here `codes` must hold RGB positions, red at 0 and blue at 2, to match the interior.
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
