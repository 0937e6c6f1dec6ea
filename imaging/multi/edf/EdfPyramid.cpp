// EdfPyramid.cpp - plane geometry, image planes, and the channel and focus-energy pyramids and expansion
// run by the row loops built for the processor.
#include "imaging/multi/edf/EdfPyramid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"
#include "imaging/multi/edf/EdfWorkerPool.h"
#include "imaging/multi/edf/FftFriendlySize.h"
#include "imaging/ops/VectorLevel.h"

namespace edf_base {
#include "imaging/multi/edf/EdfPyramidSteps.h"
}  // namespace edf_base

namespace {

using edf_base::Band;
using edf_base::kLevelBorder;
using edf_base::MeanOfColours;
using edf_base::RaisedHeight;
using edf_base::RaisedWidth;

// Lays out the padded planes and pyramid levels, fills the planes from image pixels, and passes
// the heavy row loops to the AVX2 or the baseline build of the same steps. EdfGeometry::For comes
// first, since every other step takes its sizes and offsets from it. Planes are then stored with
// their borders mirrored, and the pyramids are built from the separate byte planes. Storing takes
// two passes over the worker pool: image rows with their ends, then the rows above and below,
// which copy finished image rows.
constexpr int32_t kSmallestLevel = 6;
// Level 25 is the highest that fits: the base after it takes index 26, the last entry of the
// geometry's 27-entry arrays.
constexpr int kLastLevelMade = 25;
constexpr int kMarkerShift = 24;

// Halves the interior, keeps the border of four samples (two a side) and rounds up to an even
// size. A size of 54 gives 25 + 4 = 29, raised to 30; a size of 6 gives 5, raised to 6 again, so a
// side that has reached the smallest level stays there.
int32_t Next(int32_t size) {
    const int32_t n = (size - kLevelBorder) / 2 + kLevelBorder;
    return n % 2 ? n + 1 : n;
}

// Keeps the three colour bytes and replaces the marker, so 0x01332211 becomes 0x10332211. Marking
// a cell twice changes nothing, which matters for corner cells, mirrored once along the row and
// once more down the column.
uint32_t Mirrored(uint32_t cell) {
    return (cell & 0xFFFFFFu) | kEdfMarkerMirrored << kMarkerShift;
}

// The border columns of an image row of a plane, mirrored (through `mark`) from the image's edge columns.
template <typename Cell, typename Mark>
void MirrorRowEnds(const EdfGeometry& g, Cell* row, const Mark& mark) {
    // Reflects about the edge column without repeating it: with b = 3 and w = 4 the image is
    // columns 3 to 6, column 2 reads 4 and column 7 reads 5. The clamps keep the source inside the
    // image when the border is wider than the image, so column 0 reads 6. The right side may be
    // wider than the left.
    const int32_t pw = g.paddedWidth, b = g.border, w = g.width;
    for (int32_t c = 0; c < b; ++c)
        row[c] = mark(row[std::min(2 * b - c, b + w - 1)]);
    for (int32_t c = b + w; c < pw; ++c)
        row[c] = mark(row[std::max(2 * (b + w - 1) - c, b)]);
}

// The image row that row r above or below the image mirrors.
int32_t MirroredRow(const EdfGeometry& g, int32_t r) {
    // Same reflection and clamping as for columns, so the row returned is always an image row and
    // never one that is itself being filled.
    const int32_t b = g.border, h = g.height;
    return r < b ? std::min(2 * b - r, b + h - 1) : std::max(2 * (b + h - 1) - r, b);
}

// The rows above and below the image (every workers-th from `worker`), mirrored from its edge rows.
template <typename Cell, typename Mark>
void MirrorOuterRows(const EdfGeometry& g, Cell* plane, int worker, int workers, const Mark& mark) {
    const int32_t pw = g.paddedWidth, b = g.border, h = g.height;
    for (int32_t r = worker; r < g.paddedHeight; r += workers) {
        // Image rows are only read here, so workers can share them, but their ends must be
        // mirrored already or the corners would copy unset cells.
        if (r >= b && r < b + h) continue;
        const int32_t from = MirroredRow(g, r);
        for (int32_t c = 0; c < pw; ++c)
            plane[size_t(r) * pw + c] = mark(plane[size_t(from) * pw + c]);
    }
}

// The same for a byte plane, whose rows are copied as they are.
void MirrorOuterByteRows(const EdfGeometry& g, uint8_t* plane, int worker, int workers) {
    const int32_t pw = g.paddedWidth, b = g.border, h = g.height;
    for (int32_t r = worker; r < g.paddedHeight; r += workers)
        if (r < b || r >= b + h)
            std::memcpy(plane + size_t(r) * pw, plane + size_t(MirroredRow(g, r)) * pw, size_t(pw));
}

// Lets byte planes, which have no marker, go through the same mirroring template.
uint8_t Unmarked(uint8_t sample) {
    return sample;
}

}  // namespace

EdfGeometry EdfGeometry::For(int32_t width, int32_t height) {
    EdfGeometry g;
    g.width = width;
    g.height = height;
    g.paddedWidth = FftFriendlySize(width);
    g.paddedHeight = FftFriendlySize(height);
    // One border serves both directions, so the smaller margin wins. With 24 spare columns and 20
    // spare rows it is min(12, 10) = 10, leaving 14 columns on the right and 10 rows below.
    g.border = std::min((g.paddedWidth - width) / 2, (g.paddedHeight - height) / 2);
    g.w[0] = g.paddedWidth + kLevelBorder;
    g.h[0] = g.paddedHeight + kLevelBorder;
    g.w[1] = g.paddedWidth / 2 + kLevelBorder;
    g.h[1] = g.paddedHeight / 2 + kLevelBorder;
    int l = 1;
    // Goes on until both sides are at the smallest size, so a narrow image keeps one side at 6
    // while the other is still halving.
    while (!(g.w[l] == kSmallestLevel && g.h[l] == kSmallestLevel) && l < kLastLevelMade) {
        g.w[l + 1] = Next(g.w[l]);
        g.h[l + 1] = Next(g.h[l]);
        ++l;
    }
    g.last = l;
    // The Gaussian base is kept as one more level, the same size as the last.
    g.w[l + 1] = g.w[l];
    g.h[l + 1] = g.h[l];
    // Offsets start with level 1 at 0; level 0 has no place in the pyramid and is held or sunk
    // separately. Sizes are summed in 64 bits.
    for (int k = 1; k <= l; ++k)
        g.offset[k + 1] = g.offset[k] + g.LevelSize(k);
    g.total = g.offset[l + 1] + g.LevelSize(l + 1);
    return g;
}

void StoreEdfImagePlane(const EdfGeometry& g, const uint8_t* pixels, EdfImagePlane& plane,
                        EdfWorkerPool& pool) {
    const int32_t pw = g.paddedWidth, b = g.border, w = g.width;
    // Every cell is written below, so a plane of the right size is not cleared first.
    plane.resize(size_t(g.PlaneCells()));
    const size_t rowLength = EdfRowLength(w);
    pool.Run([&](int worker, int workers) {
        const Band band(0, g.height, worker, workers);
        for (int32_t r = band.first; r < band.end; ++r) {
            const uint8_t* row = pixels + r * rowLength;
            uint32_t* cells = &plane[size_t(b + r) * pw];
            for (int32_t c = 0; c < w; ++c)
                cells[b + c] = uint32_t(row[3 * c]) | uint32_t(row[3 * c + 1]) << 8 |
                               uint32_t(row[3 * c + 2]) << 16 | kEdfMarkerImage << kMarkerShift;
            MirrorRowEnds(g, cells, Mirrored);
        }
    });
    // A second run, because a mirrored row may have its source in another worker's band.
    pool.Run([&](int worker, int workers) { MirrorOuterRows(g, plane.data(), worker, workers, Mirrored); });
}

void StoreEdfImagePlane(const EdfGeometry& g, const uint8_t* pixels, EdfImagePlane& plane) {
    EdfWorkerPool inlineOnly;
    StoreEdfImagePlane(g, pixels, plane, inlineOnly);
}

void MirrorEdfBorder(const EdfGeometry& g, EdfImagePlane& plane) {
    // Row ends first, then whole rows, so that the corners come out mirrored both ways. Worker 0
    // of 1 visits every outer row.
    for (int32_t r = g.border; r < g.border + g.height; ++r)
        MirrorRowEnds(g, &plane[size_t(r) * g.paddedWidth], Mirrored);
    MirrorOuterRows(g, plane.data(), 0, 1, Mirrored);
}

const uint8_t* EdfChannelPlanes::Plane(const EdfGeometry& g, int channel) const {
    // The mean is stored first, so channel -1 gives plane 0 and red, channel 2, gives plane 3.
    return bytes.data() + size_t(channel + 1) * size_t(g.PlaneCells());
}

void StoreEdfChannelPlanes(const EdfGeometry& g, const uint8_t* pixels, EdfChannelPlanes& planes,
                           EdfWorkerPool& pool) {
    const int32_t pw = g.paddedWidth, b = g.border, w = g.width;
    const size_t cells = size_t(g.PlaneCells());
    // Every byte is written below, so planes of the right size are not cleared first.
    planes.bytes.resize(kEdfPlaneCount * cells);
    uint8_t* luminance = planes.bytes.data();
    uint8_t* channel[kEdfPlaneColours] = {luminance + cells, luminance + 2 * cells, luminance + 3 * cells};
    const size_t rowLength = EdfRowLength(w);
    // Both builds have the same signature, so the choice is made once here and not for each row.
    const auto split = EdfHasAvx2() ? edf_avx2::SplitPixelRow : edf_base::SplitPixelRow;
    pool.Run([&](int worker, int workers) {
        const Band band(0, g.height, worker, workers);
        for (int32_t r = band.first; r < band.end; ++r) {
            const size_t at = size_t(b + r) * pw;
            uint8_t* blue = channel[0] + at;
            uint8_t* green = channel[1] + at;
            uint8_t* red = channel[2] + at;
            uint8_t* mean = luminance + at;
            split(pixels + r * rowLength, mean + b, blue + b, green + b, red + b, w);
            for (uint8_t* plane : {mean, blue, green, red})
                MirrorRowEnds(g, plane, Unmarked);
        }
    });
    pool.Run([&](int worker, int workers) {
        for (int p = 0; p < kEdfPlaneCount; ++p)
            MirrorOuterByteRows(g, planes.bytes.data() + size_t(p) * cells, worker, workers);
    });
}

void SplitEdfImagePlane(const EdfGeometry& g, const EdfImagePlane& plane, EdfChannelPlanes& planes,
                        EdfWorkerPool& pool) {
    const size_t cells = size_t(g.PlaneCells());
    planes.bytes.resize(kEdfPlaneCount * cells);
    uint8_t* luminance = planes.bytes.data();
    const auto split = EdfHasAvx2() ? edf_avx2::SplitCellRow : edf_base::SplitCellRow;
    pool.Run([&](int worker, int workers) {
        // The bands cover the padded height, not just the image, because the border cells are
        // split along with the rest; the plane's border must therefore be filled beforehand. Rows
        // lie without gaps, so a band is split as one long run of cells.
        const Band band(0, g.paddedHeight, worker, workers);
        const size_t first = size_t(band.first) * size_t(g.paddedWidth);
        split(plane.data() + first, luminance + first, luminance + cells + first,
              luminance + 2 * cells + first, luminance + 3 * cells + first,
              int64_t(band.end - band.first) * g.paddedWidth);
    });
}

void FillEdfLevelBorder(const EdfGeometry& g, int32_t* a, int l) {
    const int32_t w = g.w[l], h = g.h[l];
    // A raised side has one sample more than its interior needs, so its far border is three wide.
    // At a width of 6, column 3 is repeated into 4 and 5 normally, but column 2 into 3, 4 and 5
    // when raised.
    const bool wide = RaisedWidth(g, l), tall = RaisedHeight(g, l);
    for (int32_t r = 0; r < h; ++r) {
        int32_t* row = a + int64_t(r) * w;
        row[0] = row[1] = row[2];
        if (wide)
            row[w - 3] = row[w - 2] = row[w - 1] = row[w - 4];
        else
            row[w - 2] = row[w - 1] = row[w - 3];
    }
    auto copyRow = [&](int32_t to, int32_t from) {
        std::memcpy(a + int64_t(to) * w, a + int64_t(from) * w, sizeof(int32_t) * w);
    };
    // Whole rows are copied only after the columns are filled, which gives the corners their
    // values too.
    copyRow(0, 2);
    copyRow(1, 2);
    const int32_t source = tall ? h - 4 : h - 3;
    for (int32_t r = source + 1; r < h; ++r)
        copyRow(r, source);
}

void BuildEdfChannelPyramid(const EdfGeometry& g, const EdfChannelPlanes& image, int channel, int32_t* level0,
                            int32_t* pyramid, EdfWorkerPool& pool, const EdfRowSink* sink,
                            const EdfRowWanted* wanted) {
    const auto decompose = EdfHasAvx2() ? edf_avx2::DecomposePyramid : edf_base::DecomposePyramid;
    // The Gaussian copy goes to the second region, `total` samples in, so `pyramid` needs room for
    // at least two regions.
    decompose(g, image.Plane(g, channel), level0, pyramid, pyramid + g.total, false, pool, sink, wanted);
}

void BuildEdfFocusPyramid(const EdfGeometry& g, const EdfChannelPlanes& image, int32_t* level0,
                          int32_t* pyramid, EdfWorkerPool& pool, const EdfRowSink* sink) {
    const auto decompose = EdfHasAvx2() ? edf_avx2::DecomposePyramid : edf_base::DecomposePyramid;
    // Reads the mean plane, asks for energy instead of residuals and passes no copy region and no
    // row filter, so the regions after the first are not handed over.
    decompose(g, image.Plane(g, -1), level0, pyramid, nullptr, true, pool, sink, nullptr);
}

void ExpandEdfLevel(const EdfGeometry& g, const int32_t* level, int a, bool rounded, EdfWorkerPool& pool,
                    const EdfRowSink& sink) {
    const auto expand = EdfHasAvx2() ? edf_avx2::ExpandLevel : edf_base::ExpandLevel;
    expand(g, level, a, rounded, pool, sink);
}

EdfChoiceRows EdfChoiceRowsForProcessor() {
    // The order of the functions has to match the fields of EdfChoiceRows, since they are filled
    // in by position.
    if (EdfHasAvx2())
        return {edf_avx2::DecideRow, edf_avx2::KeepRow, edf_avx2::DecideBaseRow, edf_avx2::KeepBaseRow};
    return {edf_base::DecideRow, edf_base::KeepRow, edf_base::DecideBaseRow, edf_base::KeepBaseRow};
}

bool EdfHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // The processor is asked once, on the first call, and the answer is kept; static
    // initialisation makes that first call sound even from several threads. All choices in these
    // functions go through here, so they agree with one another for the whole run.
    static const bool avx2 = ProgramUsesAvx2();
    return avx2;
#else
    return false;
#endif
}
