// EdfPyramidSteps.h - the row loops of the pyramids' decomposition and expansion. Each file that compiles
// them for an instruction set includes this inside a namespace of its own, after what it uses
// (<algorithm>, <cstdlib>, <cstring>, <vector>, EdfPyramid.h, EdfWorkerPool.h); with them the rows of
// method 0's choice of the sharpest sample.

// Internal to the including file.
namespace {

constexpr int32_t kLevelBorder = 4;  // two samples on each side
constexpr int32_t kChannelScale = 16;
constexpr int kChannelShift = 4;
constexpr int kBoxRadius = 2;
constexpr int32_t kBoxCells = 25;
// A level of fewer cells is done on the calling thread: handing it to the workers and waiting for them
// costs more than its work.
constexpr int64_t kPooledLevelCells = 65536;

// The mean of a pixel's blue, green and red, truncated, as the focus energy reads it.
inline uint8_t MeanOfColours(uint32_t b, uint32_t g, uint32_t r) {
    return uint8_t((b + g + r) / uint32_t(kEdfPlaneColours));
}

// Runs `task` on the pool's workers, or on the calling thread alone for a small level.
void RunOnLevel(EdfWorkerPool& pool, int64_t cells, const EdfTask& task) {
    if (cells < kPooledLevelCells)
        task(0, 1);
    else
        pool.Run(task);
}

bool RaisedWidth(const EdfGeometry& g, int l) {
    return l > 1 && 2 * g.w[l] != g.w[l - 1] + kLevelBorder;
}
bool RaisedHeight(const EdfGeometry& g, int l) {
    return l > 1 && 2 * g.h[l] != g.h[l - 1] + kLevelBorder;
}

void FillLevelEdge(const EdfGeometry& g, int32_t* a, int l) {
    const int32_t w = g.w[l], h = g.h[l];
    for (int32_t r = 0; r < h; ++r) {
        int32_t* row = a + int64_t(r) * w;
        row[0] = row[1];
        if (RaisedWidth(g, l))
            row[w - 2] = row[w - 1] = row[w - 3];
        else
            row[w - 1] = row[w - 2];
    }
    std::memcpy(a, a + w, sizeof(int32_t) * w);
    std::memcpy(a + int64_t(h - 1) * w, a + int64_t(h - 2) * w, sizeof(int32_t) * w);
}

// The kernels below work on whole rows of plain arrays, so that the compiler turns them into vector code.

// The difference kernel of the decomposition at sample c of a row, from the rows above, same and below
// (weights 0 2 2 / 2 4 2 / 1 2 1, sum 16).
inline int32_t DifferenceAt(const int32_t* up, const int32_t* mid, const int32_t* down, int32_t c) {
    return 2 * (up[c] + up[c + 1] + mid[c - 1] + mid[c + 1] + down[c]) + 4 * mid[c] + down[c - 1] +
           down[c + 1];
}

// The binomial kernel of the expansion (weights 1 2 1 / 2 4 2 / 1 2 1, sum 16).
inline int32_t BinomialAt(const int32_t* up, const int32_t* mid, const int32_t* down, int32_t c) {
    return up[c - 1] + up[c + 1] + down[c - 1] + down[c + 1] +
           2 * (up[c] + down[c] + mid[c - 1] + mid[c + 1]) + 4 * mid[c];
}

// A row of a level (width w) less its difference kernel over the expanded rows above, at and below it,
// squared for the focus energy: in place, or from a source row into the level.
template <bool kSquared>
void SubtractDifferenceRow(int32_t* __restrict row, const int32_t* __restrict up,
                           const int32_t* __restrict mid, const int32_t* __restrict down, int32_t w) {
    for (int32_t c = 1; c < w - 1; ++c) {
        const int32_t v = row[c] - DifferenceAt(up, mid, down, c) / kChannelScale;
        row[c] = kSquared ? v * v : v;
    }
}
template <bool kSquared>
void SubtractDifferenceRow(const int32_t* __restrict in, int32_t* __restrict row,
                           const int32_t* __restrict up, const int32_t* __restrict mid,
                           const int32_t* __restrict down, int32_t w) {
    for (int32_t c = 1; c < w - 1; ++c) {
        const int32_t v = in[c] - DifferenceAt(up, mid, down, c) / kChannelScale;
        row[c] = kSquared ? v * v : v;
    }
}

int32_t RoundedDivide(int32_t v, int32_t d) {
    return v >= 0 ? (v + d / 2) / d : -((-v + d / 2) / d);
}

// A worker's share of rows [from, to): contiguous bands, so that each worker's rows stay in its cache.
struct Band {
    int32_t first, end;
    Band(int32_t from, int32_t to, int worker, int workers)
        : first(from + int32_t(int64_t(to - from) * worker / workers)),
          end(from + int32_t(int64_t(to - from) * (worker + 1) / workers)) {}
};

// The rows of a level already in memory.
struct LevelRows {
    const int32_t* a;
    int32_t w;
    const int32_t* Row(int32_t r) const { return a + int64_t(r) * w; }
};

// Level 0 as its byte plane holds it: row r and column c of the level are the plane's row and column
// clamp(r - 2) and clamp(c - 2), a channel's byte times 16 or, for the focus energy, the mean's as it is.
// Its steps read the bytes themselves.
class PlaneRows {
  public:
    PlaneRows(const EdfGeometry& g, const uint8_t* plane) : g_(g), plane_(plane) {}

    // The plane's row that level row r repeats.
    const uint8_t* PlaneRow(int32_t r) const {
        return plane_ + int64_t(std::clamp(r - 2, int32_t(0), g_.paddedHeight - 1)) * g_.paddedWidth;
    }

  private:
    const EdfGeometry& g_;
    const uint8_t* plane_;
};

// The five-row column sums of one row of a level, kept from row to row: the next row's come from the
// last by adding the row entering and taking away the row leaving.
struct ColumnSums {
    std::vector<int32_t> sums;
    int32_t row = -1;  // whose sums they are; -1 for none
};

// (sum + 12) / 25 for a box sum of Gaussian samples, which are at least 0 and at most 16 times 255, in
// float: (sum + 12.5) / 25 lies at least 0.02 from every whole number and so truncates to the same
// quotient, with the float's rounding far below that. Integer division by 25 needs 64-bit products.
constexpr float kBoxRounding = 12.5f;
constexpr float kBoxInverse = 1.0f / float(kBoxCells);
inline int32_t BoxMean(int32_t sum) {
    return int32_t((float(sum) + kBoxRounding) * kBoxInverse);
}

// Row r of the 5 by 5 box mean of a level (width w) into `out`, columns 2 to w - 3, the columns past
// them repeating column w - 3.
template <class Rows>
void BoxBlurRow(Rows& rows, int32_t w, int32_t r, ColumnSums& columnSums, int32_t* __restrict out) {
    int32_t* __restrict columns = columnSums.sums.data();
    if (columnSums.row >= 0 && r == columnSums.row + 1) {
        const int32_t* __restrict leaving = rows.Row(r - 3);
        const int32_t* __restrict entering = rows.Row(r + 2);
        for (int32_t c = 0; c < w; ++c)
            columns[c] += entering[c] - leaving[c];
    } else if (r != columnSums.row) {
        const int32_t* __restrict r0 = rows.Row(r - 2);
        const int32_t* __restrict r1 = rows.Row(r - 1);
        const int32_t* __restrict r2 = rows.Row(r);
        const int32_t* __restrict r3 = rows.Row(r + 1);
        const int32_t* __restrict r4 = rows.Row(r + 2);
        for (int32_t c = 0; c < w; ++c)
            columns[c] = r0[c] + r1[c] + r2[c] + r3[c] + r4[c];
    }
    columnSums.row = r;
    for (int32_t c = kBoxRadius; c < w - kBoxRadius; ++c)
        out[c] = BoxMean(columns[c - 2] + columns[c - 1] + columns[c] + columns[c + 1] + columns[c + 2]);
    out[w - 2] = out[w - 1] = out[w - 3];
}

// Next level's rows of one band: each sample the mean of a two by two block of the blurred level (of
// the level itself for the focus energy). The blurred rows are made here, two per row of the next level,
// so the blurred level never goes through memory; rows past the last blurred one repeat it.
template <class Rows>
void ReduceBand(const EdfGeometry& g, Rows& rows, int l, int32_t* next, int32_t* copy, bool energy,
                Band band) {
    const int32_t w = g.w[l], h = g.h[l], nw = g.w[l + 1];
    const auto length = static_cast<size_t>(w);
    ColumnSums columns{std::vector<int32_t>(length)};
    std::vector<int32_t> even(length), odd(length);
    for (int32_t y = band.first; y < band.end; ++y) {
        const int32_t* upper;
        const int32_t* lower;
        if (energy) {
            upper = rows.Row(2 * y - 2);
            lower = rows.Row(2 * y - 1);
        } else {
            BoxBlurRow(rows, w, std::min(2 * y - 2, h - 3), columns, even.data());
            BoxBlurRow(rows, w, std::min(2 * y - 1, h - 3), columns, odd.data());
            upper = even.data();
            lower = odd.data();
        }
        int32_t* out = next + int64_t(y) * nw;
        for (int32_t x = 2; x < nw - 2; ++x)
            out[x] = (upper[2 * x - 2] + upper[2 * x - 1] + lower[2 * x - 2] + lower[2 * x - 1]) / 4;
        if (copy) std::memcpy(copy + int64_t(y) * nw + 2, out + 2, sizeof(int32_t) * size_t(nw - 4));
    }
}

// ReduceBand at level 0, straight from its byte plane: the channel's box mean from 16-bit sums of the
// bytes, as no sum of 25 bytes leaves that range, or the focus energy's two by two means of the bytes
// themselves.
inline void ReduceBand(const EdfGeometry& g, PlaneRows& rows, int, int32_t* next, int32_t* copy, bool energy,
                       Band band) {
    const int32_t pw = g.paddedWidth, w = g.w[0], h = g.h[0], nw = g.w[1];
    const auto planeRow = [&](int32_t k) { return rows.PlaneRow(k); };
    const auto length = static_cast<size_t>(w);
    // Column sums of the level's columns: plane column j at level column j + 2, the ends repeating.
    std::vector<uint16_t> columns(energy ? 0 : length), pairs(energy ? 0 : length);
    int32_t summed = -1;  // the level row whose five rows `columns` holds the sums of
    const auto sumColumns = [&](int32_t k) {
        uint16_t* __restrict sums = columns.data() + 2;
        if (summed >= 0 && k == summed + 1) {
            const uint8_t* __restrict leaving = planeRow(k - 3);
            const uint8_t* __restrict entering = planeRow(k + 2);
            for (int32_t j = 0; j < pw; ++j)
                sums[j] = uint16_t(sums[j] + entering[j] - leaving[j]);
        } else if (k != summed) {
            const uint8_t* __restrict r0 = planeRow(k - 2);
            const uint8_t* __restrict r1 = planeRow(k - 1);
            const uint8_t* __restrict r2 = planeRow(k);
            const uint8_t* __restrict r3 = planeRow(k + 1);
            const uint8_t* __restrict r4 = planeRow(k + 2);
            for (int32_t j = 0; j < pw; ++j)
                sums[j] = uint16_t(r0[j] + r1[j] + r2[j] + r3[j] + r4[j]);
        }
        summed = k;
        columns[0] = columns[1] = columns[2];
        columns[size_t(w - 2)] = columns[size_t(w - 1)] = columns[size_t(w - 3)];
    };
    // Blurred row k into `pair`, or added to it.
    const auto blur = [&](int32_t k, bool add) {
        sumColumns(k);
        const uint16_t* __restrict c = columns.data();
        uint16_t* __restrict pair = pairs.data();
        for (int32_t x = kBoxRadius; x < w - kBoxRadius; ++x) {
            const uint32_t sum = uint32_t(c[x - 2] + c[x - 1] + c[x] + c[x + 1] + c[x + 2]);
            const auto mean = uint16_t(BoxMean(int32_t(sum) << kChannelShift));
            pair[x] = uint16_t(add ? pair[x] + mean : mean);
        }
    };
    for (int32_t y = band.first; y < band.end; ++y) {
        int32_t* __restrict out = next + int64_t(y) * nw;
        if (energy) {
            // Level column 2x - 2 is plane column 2x - 4.
            const uint8_t* __restrict upper = planeRow(2 * y - 2);
            const uint8_t* __restrict lower = planeRow(2 * y - 1);
            for (int32_t x = 2; x < nw - 2; ++x)
                out[x] = (upper[2 * x - 4] + upper[2 * x - 3] + lower[2 * x - 4] + lower[2 * x - 3]) / 4;
        } else {
            blur(std::min(2 * y - 2, h - 3), false);
            blur(std::min(2 * y - 1, h - 3), true);
            const uint16_t* __restrict pair = pairs.data();
            for (int32_t x = 2; x < nw - 2; ++x)
                out[x] = (pair[2 * x - 2] + pair[2 * x - 1]) / 4;
        }
        if (copy) std::memcpy(copy + int64_t(y) * nw + 2, out + 2, sizeof(int32_t) * size_t(nw - 4));
    }
}

// Row `row` of the level expanded from the next one by repetition, each sample twice, its border as
// FillEdfLevelBorder leaves it: rows and columns before 2 repeat 2, those past the last interior one
// repeat it.
class ExpandedRows {
  public:
    ExpandedRows(const EdfGeometry& g, const int32_t* next, int l)
        : w_(g.w[l]),
          nw_(g.w[l + 1]),
          lastRow_(RaisedHeight(g, l) ? g.h[l] - 4 : g.h[l] - 3),
          lastColumn_(RaisedWidth(g, l) ? w_ - 4 : w_ - 3),
          next_(next),
          rows_{std::vector<int32_t>(size_t(w_)), std::vector<int32_t>(size_t(w_))} {}

    const int32_t* Row(int32_t row) {
        const int32_t y = std::clamp(row, int32_t(2), lastRow_) / 2 + 1;
        std::vector<int32_t>& slot = rows_[size_t(y & 1)];
        if (made_[y & 1] != y) {
            // Column c takes next-level column clamp(c, 2, last) / 2 + 1: columns 2m and 2m + 1 both take
            // m + 1, those before 2 take 2 and those past the last pair the last one's.
            const int32_t* __restrict from = next_ + int64_t(y) * nw_;
            int32_t* __restrict to = slot.data();
            const int32_t pairs = lastColumn_ / 2;
            to[0] = to[1] = from[2];
            for (int32_t m = 1; m <= pairs; ++m)
                to[2 * m] = to[2 * m + 1] = from[m + 1];
            for (int32_t c = 2 * pairs + 2; c < w_; ++c)
                to[c] = from[pairs + 1];
            made_[y & 1] = y;
        }
        return slot.data();
    }

  private:
    int32_t w_, nw_, lastRow_, lastColumn_;
    const int32_t* next_;
    std::vector<int32_t> rows_[2];
    int32_t made_[2] = {-1, -1};
};

// Row r of a level's residual: in place over a level in memory, from the plane's row at level 0.
template <bool kSquared>
void ResidualRow(LevelRows&, int32_t, int32_t* row, const int32_t* up, const int32_t* mid,
                 const int32_t* down, int32_t w) {
    SubtractDifferenceRow<kSquared>(row, up, mid, down, w);
}
// At level 0 straight from the plane's bytes (a channel times 16, the mean as it is for the energy), its
// columns 1 and w - 2 repeating the plane's edge columns as PlaneRows makes them.
template <bool kSquared>
void ResidualRow(PlaneRows& rows, int32_t r, int32_t* __restrict row, const int32_t* __restrict up,
                 const int32_t* __restrict mid, const int32_t* __restrict down, int32_t w) {
    constexpr int kShift = kSquared ? 0 : kChannelShift;
    const uint8_t* __restrict bytes = rows.PlaneRow(r);
    const auto residual = [&](int32_t c, uint8_t sample) {
        const int32_t v = (int32_t(sample) << kShift) - DifferenceAt(up, mid, down, c) / kChannelScale;
        row[c] = kSquared ? v * v : v;
    };
    residual(1, bytes[0]);
    for (int32_t c = 2; c < w - 2; ++c)
        residual(c, bytes[c - 2]);
    residual(w - 2, bytes[w - 5]);
}

// One step of a pyramid: level l, whose rows `makeRows` gives each worker, becomes its residual in `a`,
// level l + 1 goes to `next` (and to its copy region when `copy` is set); `energy` squares the residual
// and reduces without blurring. Two passes over the level: the reduction, then the residual against the
// expanded next level.
template <class MakeRows>
void DecomposeLevel(const EdfGeometry& g, const MakeRows& makeRows, int32_t* a, int l, int32_t* next,
                    int32_t* copy, bool energy, EdfWorkerPool& pool, const EdfRowSink* sink,
                    const EdfRowWanted* wanted) {
    const int32_t w = g.w[l], h = g.h[l], nh = g.h[l + 1];
    RunOnLevel(pool, g.LevelSize(l), [&](int worker, int workers) {
        auto rows = makeRows();
        ReduceBand(g, rows, l, next, copy, energy, Band(2, nh - 2, worker, workers));
    });
    if (copy) FillEdfLevelBorder(g, copy, l + 1);
    FillEdfLevelBorder(g, next, l + 1);
    RunOnLevel(pool, g.LevelSize(l), [&](int worker, int workers) {
        auto rows = makeRows();
        ExpandedRows expanded(g, next, l);
        std::vector<int32_t> own(sink ? static_cast<size_t>(w) : 0);
        const Band band(1, h - 1, worker, workers);
        // Rows 0 and h - 1 repeat rows 1 and h - 2.
        const auto needed = [&](int32_t r) {
            const EdfRowWanted& want = *wanted;
            return want(l, r) || (r == 1 && want(l, 0)) || (r == h - 2 && want(l, h - 1));
        };
        for (int32_t r = band.first; r < band.end; ++r) {
            if (wanted && !needed(r)) continue;
            const int32_t* up = expanded.Row(r - 1);
            const int32_t* mid = expanded.Row(r);
            const int32_t* down = expanded.Row(r + 1);
            int32_t* row = sink ? own.data() : a + int64_t(r) * w;
            if (energy)
                ResidualRow<true>(rows, r, row, up, mid, down, w);
            else
                ResidualRow<false>(rows, r, row, up, mid, down, w);
            if (!sink) continue;
            // As FillLevelEdge leaves the level (never raised at level 0).
            row[0] = row[1];
            row[w - 1] = row[w - 2];
            (*sink)(r, row);
            if (r == 1) (*sink)(0, row);
            if (r == h - 2) (*sink)(h - 1, row);
        }
    });
    if (!sink) FillLevelEdge(g, a, l);
}

}  // namespace

// Level 0 from the plane, then levels 1 to last in place; of the Gaussian levels only the last is copied,
// as only it is read again.
void DecomposePyramid(const EdfGeometry& g, const uint8_t* image, int32_t* level0, int32_t* pyramid,
                      int32_t* copy, bool energy, EdfWorkerPool& pool, const EdfRowSink* sink,
                      const EdfRowWanted* wanted) {
    const auto copyOf = [&](int l) { return copy && l == g.last ? copy + g.offset[l] : nullptr; };
    const auto plane = [&] { return PlaneRows(g, image); };
    DecomposeLevel(g, plane, level0, 0, pyramid + g.offset[1], copyOf(1), energy, pool, sink, wanted);
    for (int l = 1; l <= g.last; ++l) {
        int32_t* a = pyramid + g.offset[l];
        const auto level = [a, w = g.w[l]] { return LevelRows{a, w}; };
        DecomposeLevel(g, level, a, l, pyramid + g.offset[l + 1], copyOf(l + 1), energy, pool, nullptr,
                       wanted);
    }
}

void ExpandLevel(const EdfGeometry& g, const int32_t* level, int a, bool rounded, EdfWorkerPool& pool,
                 const EdfRowSink& sink) {
    const int32_t w = g.w[a - 1], h = g.h[a - 1];
    const bool wide = RaisedWidth(g, a - 1);
    RunOnLevel(pool, g.LevelSize(a - 1), [&](int worker, int workers) {
        ExpandedRows expanded(g, level, a - 1);
        std::vector<int32_t> own(static_cast<size_t>(w));
        int32_t* __restrict out = own.data();
        const Band band(1, h - 1, worker, workers);
        for (int32_t r = band.first; r < band.end; ++r) {
            const int32_t* __restrict up = expanded.Row(r - 1);
            const int32_t* __restrict mid = expanded.Row(r);
            const int32_t* __restrict down = expanded.Row(r + 1);
            if (rounded) {
                for (int32_t c = 1; c < w - 1; ++c)
                    out[c] = RoundedDivide(BinomialAt(up, mid, down, c), kChannelScale);
            } else {
                for (int32_t c = 1; c < w - 1; ++c)
                    out[c] = BinomialAt(up, mid, down, c) / kChannelScale;
            }
            // As FillLevelEdge leaves the level.
            out[0] = out[1];
            if (wide)
                out[w - 2] = out[w - 1] = out[w - 3];
            else
                out[w - 1] = out[w - 2];
            sink(r, out);
            if (r == 1) sink(0, out);
            if (r == h - 2) sink(h - 1, out);
        }
    });
}

// Written as selections, not branches, so that the loops become vector code.
bool DecideRow(const int32_t* __restrict energy, int32_t* __restrict keptEnergy, uint8_t* __restrict sharper,
               int64_t n) {
    uint8_t any = 0;
    for (int64_t k = 0; k < n; ++k) {
        const bool s = std::abs(energy[k]) > std::abs(keptEnergy[k]);
        sharper[k] = s;
        keptEnergy[k] = s ? energy[k] : keptEnergy[k];
        any |= uint8_t(s);
    }
    return any != 0;
}

// The choices as masks, all ones where the image was sharper: a selection by `sharper` stays a branch per
// sample.
void KeepRow(const int32_t* __restrict coefficient, const uint8_t* __restrict sharper,
             int32_t* __restrict kept, int64_t n) {
    for (int64_t k = 0; k < n; ++k) {
        const int32_t chosen = -int32_t(sharper[k] != 0);
        kept[k] = (coefficient[k] & chosen) | (kept[k] & ~chosen);
    }
}

// DecideRow and KeepRow at level 0, whose chosen samples are kept in 16 bits: an energy there is the square
// of a byte's difference from a mean of bytes, and a coefficient a channel's byte times 16 less such a mean.
bool DecideBaseRow(const int32_t* __restrict energy, uint16_t* __restrict keptEnergy,
                   uint8_t* __restrict sharper, int64_t n) {
    uint8_t any = 0;
    for (int64_t k = 0; k < n; ++k) {
        const bool s = energy[k] > int32_t(keptEnergy[k]);
        sharper[k] = s;
        keptEnergy[k] = s ? uint16_t(energy[k]) : keptEnergy[k];
        any |= uint8_t(s);
    }
    return any != 0;
}

void KeepBaseRow(const int32_t* __restrict coefficient, const uint8_t* __restrict sharper,
                 int16_t* __restrict kept, int64_t n) {
    for (int64_t k = 0; k < n; ++k) {
        const auto chosen = int16_t(-int16_t(sharper[k] != 0));
        kept[k] = int16_t((int16_t(coefficient[k]) & chosen) | (kept[k] & ~chosen));
    }
}

// A row of n 24-bit pixels into the blue, green, red and mean planes' rows.
void SplitPixelRow(const uint8_t* __restrict pixels, uint8_t* __restrict mean, uint8_t* __restrict blue,
                   uint8_t* __restrict green, uint8_t* __restrict red, int32_t n) {
    for (int32_t c = 0; c < n; ++c) {
        const uint8_t b = pixels[3 * c], g = pixels[3 * c + 1], r = pixels[3 * c + 2];
        blue[c] = b;
        green[c] = g;
        red[c] = r;
        mean[c] = MeanOfColours(b, g, r);
    }
}

// n cells of an image plane (blue, green and red bytes under the marker byte) into the same planes' rows.
void SplitCellRow(const uint32_t* __restrict cells, uint8_t* __restrict mean, uint8_t* __restrict blue,
                  uint8_t* __restrict green, uint8_t* __restrict red, int64_t n) {
    for (int64_t k = 0; k < n; ++k) {
        const uint32_t cell = cells[k];
        blue[k] = uint8_t(cell);
        green[k] = uint8_t(cell >> 8);
        red[k] = uint8_t(cell >> 16);
        mean[k] = MeanOfColours(cell & 0xFF, cell >> 8 & 0xFF, cell >> 16 & 0xFF);
    }
}
