// EdfSmoothing.cpp - the smoothing passes of method 2's focus measures, singly and as one sweep of row runs
// over the cells far from the borders with the frame near them done pass by pass.
#include "imaging/multi/edf/EdfSmoothing.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "imaging/ops/ImageBands.h"

namespace {

constexpr uint32_t kBoxCells = 9;
// Cells at least this deep (rows and columns from the nearest border) after all passes depend on interior
// means only; the frame of shallower cells needs the frame twice as deep at the first pass.
constexpr int kDeep = kEdfSmoothingPasses;
constexpr int kFrameDepth = 2 * kEdfSmoothingPasses - 1;
// Rows of the sweep a band takes at a time; each run also works kDeep rows on either side of it.
constexpr int kSweepRows = 32;
// Rows of each pass the sweep keeps: a row and its two neighbours.
constexpr int kKeptRows = 3;

int32_t* Row(EdfMeasures& m, int y, int w) {
    return m.data() + size_t(y) * size_t(w);
}

// The border rules on `m` as its interior now stands.
void SmoothBorders(EdfMeasures& m, int w, int h) {
    auto at = [&](int y, int x) -> int32_t& { return m[size_t(y) * w + x]; };
    if (w < 2 || h < 2) return;
    auto corner = [&](int y, int x, int y2, int x2) {
        at(y, x) = (at(y, x) + at(y, x2) + at(y2, x) + at(y2, x2)) / 4;
    };
    corner(0, 0, 1, 1);
    corner(0, w - 1, 1, w - 2);
    for (int x = 1; x < w - 1; ++x) {
        at(0, x) = (at(0, x - 1) + at(0, x) + at(0, x + 1) + at(1, x - 1) + at(1, x) + at(1, x + 1)) / 6;
        at(h - 1, x) = (at(h - 1, x - 1) + at(h - 1, x) + at(h - 1, x + 1) + at(h - 2, x - 1) + at(h - 2, x) +
                        at(h - 2, x + 1)) /
                       6;
    }
    corner(h - 1, 0, h - 2, 1);
    corner(h - 1, w - 1, h - 2, w - 2);
    for (int y = 1; y < h - 1; ++y) {
        at(y, 0) = (at(y - 1, 0) + at(y, 0) + at(y + 1, 0) + at(y - 1, 1) + at(y, 1) + at(y + 1, 1)) / 6;
        at(y, w - 1) = (at(y - 1, w - 1) + at(y, w - 1) + at(y + 1, w - 1) + at(y - 1, w - 2) + at(y, w - 2) +
                        at(y + 1, w - 2)) /
                       6;
    }
}

// The 3 by 3 mean of interior cell (y, x).
int32_t BoxMean(const EdfMeasures& m, int y, int x, int w) {
    const int32_t* up = m.data() + size_t(y - 1) * size_t(w) + x;
    const int32_t* here = up + w;
    const int32_t* down = here + w;
    const int32_t sum = up[-1] + up[0] + up[1] + here[-1] + here[0] + here[1] + down[-1] + down[0] + down[1];
    return int32_t(uint32_t(sum) / kBoxCells);
}

// One pass over the cells up to `depth` from the borders: the interior ones of them from `from` into `to`,
// then the border rules on `to`. Deeper cells of `to` are left as they were.
void FramePass(const EdfFftRows& rows, EdfMeasures& from, EdfMeasures& to, int w, int h, int depth,
               std::vector<int32_t>& columns) {
    for (int y = 1; y < h - 1; ++y) {
        if (y <= depth || y >= h - 1 - depth) {
            rows.smooth(Row(from, y - 1, w), Row(from, y, w), Row(from, y + 1, w), columns.data(),
                        Row(to, y, w), w);
            continue;
        }
        int32_t* row = Row(to, y, w);
        row[0] = from[size_t(y) * size_t(w)];
        row[w - 1] = from[size_t(y) * size_t(w) + size_t(w - 1)];
        for (int x = 1; x <= depth; ++x) {
            row[x] = BoxMean(from, y, x, w);
            row[w - 1 - x] = BoxMean(from, y, w - 1 - x, w);
        }
    }
    std::copy_n(from.data(), w, to.data());
    std::copy_n(Row(from, h - 1, w), w, Row(to, h - 1, w));
    SmoothBorders(to, w, h);
}

// All passes of the rows first to last - 1 (at least kDeep from the top and bottom) from `from` into `to`,
// each pass kept as three rows: pass k's rows reach kDeep - k rows past the run on either side. Only the
// cells at least kDeep from the left and right borders are right; the frame pass writes the others after.
// With `take` given, each row of the last pass goes to it (its deep cells) from a row of `kept` instead of
// into `to` (then not needed).
void SweepRun(const EdfFftRows& rows, EdfMeasures& from, EdfMeasures* to, int w, int first, int last,
              std::vector<int32_t>& kept, std::vector<int32_t>& columns, const EdfSmoothedCells* take) {
    const auto keptRow = [&](int pass, int y) {
        return kept.data() + (size_t(pass - 1) * kKeptRows + size_t(y % kKeptRows)) * size_t(w);
    };
    const auto rowOf = [&](int pass, int y) { return pass == 0 ? Row(from, y, w) : keptRow(pass, y); };
    for (int s = first - (kDeep - 1); s < last + kDeep - 1; ++s)
        for (int pass = 1; pass <= kDeep; ++pass) {
            const int y = s - (pass - 1);
            if (y < first - (kDeep - pass) || y >= last + (kDeep - pass)) continue;
            const bool lastPass = pass == kDeep;
            int32_t* to_row = !lastPass ? keptRow(pass, y) : take ? keptRow(kDeep, 0) : Row(*to, y, w);
            rows.smooth(rowOf(pass - 1, y - 1), rowOf(pass - 1, y), rowOf(pass - 1, y + 1), columns.data(),
                        to_row, w);
            if (lastPass && take) (*take)(y, to_row, kDeep, w - kDeep);
        }
}

}  // namespace

void SmoothEdfMeasuresOnce(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, int w, int h) {
    if (h > 2 && w > 2) {
        // The 3 by 3 sum as three column sums of the three rows added side by side: the same integers
        // with fewer additions.
        ForSpreadImageRows(h - 2, int64_t(w) * (h - 2), [&](SpreadRows& spread) {
            std::vector<int32_t> columns(static_cast<size_t>(w));
            spread.ForEachRun([&](int first, int last) {
                for (int row = first; row < last; ++row) {
                    const size_t y = size_t(row) + 1;
                    const int32_t* up = m.data() + (y - 1) * size_t(w);
                    rows.smooth(up, up + w, up + 2 * w, columns.data(), next.data() + y * size_t(w), w);
                }
            });
        });
        std::copy_n(m.data(), w, next.data());
        std::copy_n(m.data() + size_t(h - 1) * size_t(w), w, next.data() + size_t(h - 1) * size_t(w));
        m.swap(next);
    }
    SmoothBorders(m, w, h);
}

namespace {

// SmoothEdfMeasures, or SmoothEdfMeasuresInto when `take` is given (and `spare` is not needed).
void Smooth(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, EdfMeasures* spare, EdfMeasures& frame,
            int w, int h, const EdfSmoothedCells* take) {
    // The frame's rows and columns must leave deep cells between them.
    if (w <= 2 * (kFrameDepth + 1) || h <= 2 * (kFrameDepth + 1)) {
        for (int pass = 0; pass < kEdfSmoothingPasses; ++pass)
            SmoothEdfMeasuresOnce(rows, m, next, w, h);
        for (int y = 0; take && y < h; ++y)
            (*take)(y, Row(m, y, w), 0, w);
        return;
    }
    // The deep cells from `m` into `spare`, in runs of rows taken by the bands as each finishes one; the
    // first band to start works the frame first, pass by pass between `next` and `frame`, each pass one row
    // and column shallower, so that the last is right up to kDeep - 1 from the borders. Both only read `m`.
    const int deepRows = h - 2 * kDeep;
    const int runs = (deepRows + kSweepRows - 1) / kSweepRows;
    std::atomic<int> nextRun{0};
    std::atomic<bool> frameTaken{false};
    EdfMeasures* framed = &next;
    ForImageBands(std::min(runs, ImageBandCount()), int64_t(w) * h * kEdfSmoothingPasses, [&](int, int, int) {
        std::vector<int32_t> columns(static_cast<size_t>(w));
        if (!frameTaken.exchange(true)) {
            EdfMeasures* from = &m;
            EdfMeasures* to = &next;
            for (int pass = 0; pass < kEdfSmoothingPasses; ++pass) {
                FramePass(rows, *from, *to, w, h, kFrameDepth - 1 - pass, columns);
                from = to;
                to = to == &next ? &frame : &next;
            }
            framed = from;
        }
        // The passes' rows, and one more for the last pass's row handed to `take`.
        std::vector<int32_t> kept((size_t(kDeep - 1) * kKeptRows + 1) * size_t(w));
        for (int r = nextRun.fetch_add(1); r < runs; r = nextRun.fetch_add(1)) {
            const int first = kDeep + r * kSweepRows;
            SweepRun(rows, m, spare, w, first, std::min(first + kSweepRows, h - kDeep), kept, columns, take);
        }
    });
    for (int y = 0; y < h; ++y) {
        const int32_t* from = Row(*framed, y, w);
        const bool whole = y < kDeep || y >= h - kDeep;
        if (take && whole) {
            (*take)(y, from, 0, w);
        } else if (take) {
            (*take)(y, from, 0, kDeep);
            (*take)(y, from, w - kDeep, w);
        } else if (whole) {
            std::copy_n(from, w, Row(*spare, y, w));
        } else {
            int32_t* to = Row(*spare, y, w);
            std::copy_n(from, kDeep, to);
            std::copy_n(from + w - kDeep, kDeep, to + w - kDeep);
        }
    }
    if (!take) m.swap(*spare);
}

}  // namespace

void SmoothEdfMeasures(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, EdfMeasures& spare,
                       EdfMeasures& frame, int w, int h) {
    Smooth(rows, m, next, &spare, frame, w, h, nullptr);
}

void SmoothEdfMeasuresInto(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, EdfMeasures& frame,
                           int w, int h, const EdfSmoothedCells& take) {
    Smooth(rows, m, next, nullptr, frame, w, h, &take);
}
