// EdfAlignment.cpp - brightness gains, the image pyramids and cost of the alignment search, and resampling.
#include "imaging/multi/edf/EdfAlignment.h"

#include "imaging/multi/edf/EdfAlignSearch.h"
#include "imaging/multi/edf/EdfGridCost.h"
#include "imaging/multi/edf/EdfHalveRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

constexpr int32_t kSmallestSearchLevel = 32;
// Gains are whole numbers in 64ths: a target sum of 6000 against an image's 5000 gives 6000 * 64 /
// 5000 = 76, a factor of about 1.19.
constexpr int32_t kUnitGain = 64;
constexpr int32_t kFullByte = 255;
constexpr int32_t kSampleSteps = 100;  // brightness is sampled on about 100 by 100 points
constexpr int32_t kGridMargin = 32;    // 1/32 of a level is left out of the cost
// The coordinates a cost reads from the moving level are held between about 1/16 and 15/16 of its
// side.
constexpr int32_t kClampParts = 16;
// Interpolation positions count in 2048ths of a cell, so a product of two weights is in units of
// 2048 squared.
constexpr int32_t kFraction = 2048;
constexpr int32_t kFractionSquared = kFraction * kFraction;
constexpr double kUnchangedScale = 0.0001;
constexpr int kAlignMarkerShift = 24;
constexpr uint32_t kColour = 0xFFFFFFu;
constexpr uint32_t kClipBit = 1u << 31;  // above the colours, in a value never stored

}  // namespace

void EqualizeEdfBrightness(const EdfGeometry& g, std::vector<EdfImagePlane>& images, EdfWorkerPool& pool) {
    const int32_t pw = g.paddedWidth, ph = g.paddedHeight;
    // The added 1 keeps the step above zero on small planes; a width of 2048 gives a step of 21
    // and 98 sampled columns.
    const int32_t rowStep = ph / kSampleSteps + 1, columnStep = pw / kSampleSteps + 1;
    std::vector<std::array<int64_t, 3>> sums(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        std::array<int64_t, 3> s{};
        for (int32_t r = 0; r < ph; r += rowStep)
            for (int32_t c = 0; c < pw; c += columnStep)
                for (int k = 0; k < 3; ++k)
                    s[k] += EdfChannel(images[i][size_t(r) * pw + c], k);
        // A channel that is black at every sampled point would otherwise make the gain below
        // divide by zero.
        for (int64_t& v : s)
            v = std::max<int64_t>(v, 1);
        sums[i] = s;
    }
    // There must be at least one image. The last one's own gain comes out as exactly 64 in each
    // channel, so the loop below leaves it unchanged.
    const auto& target = sums.back();
    for (size_t i = 0; i < images.size(); ++i) {
        int64_t gain[3];
        for (int k = 0; k < 3; ++k)
            gain[k] = target[k] * kUnitGain / sums[i][k];
        if (gain[0] == kUnitGain && gain[1] == kUnitGain && gain[2] == kUnitGain) continue;
        // Each channel's raised value for every byte, in its place in a cell, worked out once per image
        // instead of once per cell; a raised value that reaches full scale sets the clip bit instead.
        std::array<std::array<uint32_t, kFullByte + 1>, 3> raised;
        for (int k = 0; k < 3; ++k)
            for (int32_t v = 0; v <= kFullByte; ++v) {
                // With a gain of 76, byte 200 becomes 237, while byte 215 reaches 255 and takes
                // the clip path. A value of exactly 255 loses nothing there, as it is then scaled
                // by 255 / 255 unless another channel is higher.
                const int64_t r = gain[k] * v / kUnitGain;
                raised[size_t(k)][size_t(v)] = r >= kFullByte ? kClipBit : uint32_t(r) << (8 * k);
            }
        uint32_t* cells = images[i].data();
        const size_t count = images[i].size();
        pool.Run([&](int worker, int workers) {
            // A worker's end is the next one's first, so the ranges cover the plane without gap or
            // overlap: 10 cells among 3 workers split at 3 and 6.
            const size_t first = count * size_t(worker) / size_t(workers);
            const size_t end = count * size_t(worker + 1) / size_t(workers);
            for (size_t at = first; at < end; ++at) {
                uint32_t& cell = cells[at];
                const uint32_t colours =
                    raised[0][cell & 0xFF] | raised[1][cell >> 8 & 0xFF] | raised[2][cell >> 16 & 0xFF];
                if ((colours & kClipBit) == 0) {
                    cell = (cell & ~kColour) | colours;
                    continue;
                }
                // A channel clips: all three are scaled down together, keeping the hue.
                int64_t v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = gain[k] * EdfChannel(cell, k) / kUnitGain;
                // With each gain doubled, a cell of 200, 100 and 50 rises to 400, 200 and 100; m
                // is 400 and the cell becomes 255, 127 and 63.
                const int64_t m = std::max({v[0], v[1], v[2], int64_t(1)});
                for (int64_t& x : v)
                    x = std::min<int64_t>(x * kFullByte / m, kFullByte);
                cell = (cell & ~kColour) | uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16;
            }
        });
    }
}

// Level 0 is the plane itself; each further level halves it while both sides exceed 32 cells. The levels
// above 0 reuse the cells `levels` held before.
void BuildEdfSearchPyramid(const EdfGeometry& g, const EdfImagePlane& plane, EdfWorkerPool& pool,
                           std::vector<EdfLevel>& levels) {
    levels.resize(std::max<size_t>(levels.size(), 1));
    // The level points into the plane, so the plane must be neither reallocated nor changed while
    // the pyramid is in use.
    levels[0] = {plane.data(), g.paddedWidth, g.paddedHeight, {}};
    size_t l = 0;
    // A plane of 100 by 70 gives levels of 100 by 70, 50 by 35 and 25 by 17. The last level is
    // thus the first with a side of 32 or less.
    for (; levels[l].w > kSmallestSearchLevel && levels[l].h > kSmallestSearchLevel; ++l) {
        // Growing the vector may move its elements, so the references to both levels are taken
        // only afterwards.
        if (levels.size() == l + 1) levels.emplace_back();
        const EdfLevel& from = levels[l];
        EdfLevel& next = levels[l + 1];
        // An odd last row or column is dropped: 1025 cells become 512.
        next.w = from.w / 2;
        next.h = from.h / 2;
        next.own.resize(size_t(next.w) * size_t(next.h));
        next.cells = next.own.data();
        uint32_t* to = next.own.data();
        pool.Run([&](int worker, int workers) {
            for (int32_t r = worker; r < next.h; r += workers) {
                const uint32_t* top = from.cells + size_t(2 * r) * size_t(from.w);
                EdfHalveRows(top, top + from.w, to + size_t(r) * size_t(next.w), next.w);
            }
        });
    }
    // Levels left from an earlier, larger plane are removed, since the search takes the number of
    // levels from the vector's size.
    levels.resize(l + 1);
}

std::vector<EdfLevel> BuildEdfSearchPyramid(const EdfGeometry& g, const EdfImagePlane& plane,
                                            EdfWorkerPool& pool) {
    std::vector<EdfLevel> levels;
    BuildEdfSearchPyramid(g, plane, pool, levels);
    return levels;
}

namespace {

// The cells a level's cost samples: rows and columns within 1/32 of the level's edges, every rowStep-th and
// columnStep-th, the same for every shift and scale tried. The reference cells at them are gathered once per
// level, their marker byte cleared; the moving columns are worked out once per scale and shift.
class CostGrid {
  public:
    explicit CostGrid(const EdfLevel& reference) : n_(reference.w), h_(reference.h) {
        // The step is at least 2, so small levels are sampled at every other cell. A width of 4096
        // gives a step of 4 and columns 128 to 3964, 960 of them.
        const int32_t rowStep = std::max(h_ / kEdfGridPoints, 2),
                      columnStep = std::max(n_ / kEdfGridPoints, 2);
        for (int32_t y = h_ / kGridMargin; y < h_ - h_ / kGridMargin; y += rowStep)
            ys_.push_back(y);
        for (int32_t x = n_ / kGridMargin; x < n_ - n_ / kGridMargin; x += columnStep)
            xs_.push_back(x);
        cells_.resize(ys_.size() * xs_.size());
        columns_.resize(xs_.size());
        uint32_t* to = cells_.data();
        for (const int32_t y : ys_)
            for (const int32_t x : xs_)
                *to++ = reference.cells[size_t(y) * size_t(n_) + size_t(x)] & kColour;
    }

    // Sums the differences between the reference cells and the moving cells nearest to where shift
    // and scale put them. A call overwrites columns_, so one grid can work out only one cost at a
    // time.
    int64_t Cost(const EdfLevel& moving, int32_t dx, int32_t dy, float s, EdfWorkerPool& pool) {
        const int32_t n = n_, h = h_;
        if (EdfShiftScaleOutOfReach(n, h, dx, dy, s)) return kEdfOutOfReach;
        const int32_t columnLow = (n - n / kGridMargin) / kClampParts,
                      columnHigh = (n - n / kGridMargin) * (kClampParts - 1) / kClampParts;
        // For n = 1000, dx = 10 and s = 1.02, column 800 maps to (800 - 10 - 500) / 1.02 + 500,
        // about 784.3, and reads column 784. The clamp, here 60 to 908, keeps each index inside
        // the row. The columns are the same for every row, so they are ready before the workers
        // start and only read by them.
        for (size_t i = 0; i < xs_.size(); ++i)
            columns_[i] = std::clamp(int32_t(float(xs_[i] - dx - n / 2) / s + float(n / 2) + 0.5f), columnLow,
                                     columnHigh);
        const int count = int(xs_.size());
        // One slot for each worker, so the pool must not run more than kEdfMostWorkers; slots of
        // absent workers stay zero. The sums are integers, so the total does not depend on how the
        // rows were shared out.
        std::array<int64_t, kEdfMostWorkers> partial{};
        pool.Run([&](int worker, int workers) {
            int64_t cost = 0;
            for (size_t r = size_t(worker); r < ys_.size(); r += size_t(workers)) {
                const int32_t source =
                    std::clamp(int32_t(float(ys_[r] - dy - h / 2) / s + float(h / 2) + 0.5f), h / kClampParts,
                               h * (kClampParts - 1) / kClampParts);
                cost += EdfGridRowCost(cells_.data() + r * size_t(count),
                                       moving.cells + size_t(source) * size_t(n), columns_.data(), count);
            }
            partial[size_t(worker)] = cost;
        });
        return std::accumulate(partial.begin(), partial.end(), int64_t(0));
    }

  private:
    int32_t n_, h_;
    // Grid rows and columns in level coordinates, and for each grid column the moving column that
    // the current shift and scale read.
    std::vector<int32_t> ys_, xs_, columns_;
    std::vector<uint32_t> cells_;
};

}  // namespace

// Both pyramids must have the same number of levels and the same sizes. Each level alternates a
// descent over the shift with a walk over the scale until the scale brings no gain, then hands its
// result to the next finer level. `step` is written only on success.
bool SearchEdfShiftScale(const std::vector<EdfLevel>& moving, const std::vector<EdfLevel>& reference,
                         EdfStep& step, EdfWorkerPool& pool, const std::atomic<int32_t>& run) {
    int32_t dx = 0, dy = 0;
    float s = 1.0f;
    for (int l = int(moving.size()) - 1; l >= 0; --l) {
        const EdfLevel& m = moving[size_t(l)];
        const EdfLevel& r = reference[size_t(l)];
        CostGrid grid(r);
        auto cost = [&](int32_t x, int32_t y, float sc) { return grid.Cost(m, x, y, sc, pool); };
        // Costs of different levels sum different cells, so the starting point is measured anew on
        // each level.
        int64_t best = cost(dx, dy, s);
        // Moves dx and dy in turn by one cell while the cost falls, leaving `best` as the cost of
        // where they stop. Only a strictly lower cost counts as a gain, so equal costs cannot make
        // it swing back and forth for ever.
        auto shiftTests = [&] {
            for (bool improved = true; improved;) {
                if (run.load(std::memory_order_relaxed) == 0) return false;
                improved = false;
                for (int axis = 0; axis < 2; ++axis) {
                    // `v` refers to dx or dy itself, so the cost call sees each candidate, and the
                    // chosen value must be put back after both are tried.
                    int32_t& v = axis == 0 ? dx : dy;
                    const int32_t was = v;
                    int64_t lowest = best;
                    int32_t chosen = was;
                    for (int32_t candidate : {was - 1, was + 1}) {
                        v = candidate;
                        const int64_t c = cost(dx, dy, s);
                        if (c < lowest) lowest = c, chosen = candidate;
                    }
                    v = chosen;
                    if (lowest < best) best = lowest, improved = true;
                }
            }
            return true;
        };
        for (;;) {
            if (!shiftTests()) return false;
            const int32_t side = std::max(m.w, m.h);
            // The step is 2 / side, which moves the edges of the longer side by about one cell:
            // for 500 cells it is 0.004, times the 250 from centre to edge.
            const float q = float(side + 2) / float(side) - 1.0f;
            const float s0 = s;
            const int64_t before = best;
            float bestScale = s0;
            // Equal costs do not stop the walk, so it can cross a flat stretch. The out-of-reach
            // cost ends it: from scale 1 in steps of 0.004, k = 14 gives 1.056, whose inverse is
            // below 0.95.
            for (int k = 1;; ++k) {
                const int64_t c = cost(dx, dy, s0 + float(k) * q);
                if (c > best) break;
                if (c < best) best = c, bestScale = s0 + float(k) * q;
            }
            // The walk to smaller scales is judged against its own last cost, starting from that
            // of s0. Measured against `best`, it would stop at once wherever the walk upwards had
            // already found something lower.
            int64_t previous = before;
            for (int k = 1;; ++k) {
                const int64_t c = cost(dx, dy, s0 - float(k) * q);
                if (c > previous) break;
                if (c < best) best = c, bestScale = s0 - float(k) * q;
                previous = c;
            }
            s = bestScale;
            // Without a gain the scale is still s0, for which the shift has already settled. After
            // a gain the shift is searched again under the new scale.
            if (best >= before) break;
            if (run.load(std::memory_order_relaxed) == 0) return false;
        }
        if (l > 0) {
            // The shift counts in cells of its level and doubles with the finer one, as 1025 / 512
            // is 2 in whole numbers. The scale has no unit and carries over.
            dx *= moving[size_t(l - 1)].w / m.w;
            dy *= moving[size_t(l - 1)].h / m.h;
        } else if (!shiftTests()) {
            return false;
        }
    }
    step.dx = dx;
    step.dy = dy;
    step.scale = s;
    return true;
}

namespace {

// Resamples image j by the chained shift and scale into the geometry of the last image.
void Resample(const EdfGeometry& g, EdfImagePlane& plane, int32_t shiftX, int32_t shiftY, double scale,
              EdfWorkerPool& pool) {
    const int32_t pw = g.paddedWidth, ph = g.paddedHeight, b = g.border;
    // The plane is rewritten in place, so the workers read from this copy.
    const EdfImagePlane old = plane;
    // The loops below write only the area inside the border; the border cells keep this value
    // until the call at the end.
    std::fill(plane.begin(), plane.end(), kEdfMarkerMirrored << kAlignMarkerShift);
    struct Tap {
        int32_t whole, fraction;
        bool outside;
    };
    auto tap = [&](int32_t x, int32_t shift, int32_t size, int32_t last) {
        double pos = double(x - shift - size / 2) * scale + double(size / 2);
        int32_t whole = int32_t(pos);
        bool outside = false;
        // `last` is one short of the area's last cell, because the interpolation also reads the
        // cell after `whole`. A position beyond is set on the limit with fraction 0: with a border
        // of 16 and a width of 1000, 1020.3 becomes 1014.
        if (whole < b || whole > last) {
            outside = true;
            whole = std::clamp(whole, b, last);
            pos = whole;
        }
        // A position of 300.25 gives whole 300 and fraction 512.
        return Tap{whole, int32_t((pos - whole) * kFraction), outside};
    };
    std::vector<Tap> columns(static_cast<size_t>(pw));
    for (int32_t x = 0; x < pw; ++x)
        columns[size_t(x)] = tap(x, shiftX, pw, b + g.width - 2);
    pool.Run([&](int worker, int workers) {
        for (int32_t y = b + worker; y < b + g.height; y += workers) {
            const Tap row = tap(y, shiftY, ph, b + g.height - 2);
            for (int32_t x = b; x < b + g.width; ++x) {
                const Tap& col = columns[size_t(x)];
                const size_t at = size_t(row.whole) * pw + col.whole;
                const uint32_t cells[4] = {old[at], old[at + 1], old[at + pw], old[at + pw + 1]};
                const int64_t fx = col.fraction, fy = row.fraction;
                // The four weights always add up to 2048 squared. Fractions of 512 across and 1024
                // down give 3/8, 1/8, 3/8 and 1/8.
                const int64_t weights[4] = {(kFraction - fx) * (kFraction - fy), fx * (kFraction - fy),
                                            (kFraction - fx) * fy, fx * fy};
                uint32_t out = 0, marker = 0;
                for (int k = 0; k < 3; ++k) {
                    int64_t sum = 0;
                    for (int t = 0; t < 4; ++t)
                        sum += weights[t] * EdfChannel(cells[t], k);
                    out |= uint32_t(std::min<int64_t>(sum / kFractionSquared, kFullByte)) << (8 * k);
                }
                // Markers cannot be averaged, so the result carries every bit set in any of the
                // four cells, even one of weight zero.
                for (uint32_t cell : cells)
                    marker |= cell >> kAlignMarkerShift;
                if (row.outside || col.outside) marker |= kEdfMarkerMirrored;
                plane[size_t(y) * pw + x] = out | marker << kAlignMarkerShift;
            }
        }
    });
    MirrorEdfBorder(g, plane);
}

}  // namespace

std::vector<EdfStep> AlignEdfShiftScale(const EdfGeometry& g, std::vector<EdfImagePlane>& images,
                                        EdfWorkerPool& pool, const std::atomic<int32_t>& run) {
    // This must come before the first pyramid, whose level 0 reads the plane directly, and it
    // keeps brightness differences from counting as misalignment. A run stopped later returns with
    // the planes equalised but not resampled.
    EqualizeEdfBrightness(g, images, pool);
    if (run.load(std::memory_order_relaxed) == 0) return {};
    std::vector<EdfStep> steps(images.size());
    std::vector<EdfLevel> reference = BuildEdfSearchPyramid(g, images[0], pool), moving;
    for (size_t i = 1; i < images.size(); ++i) {
        BuildEdfSearchPyramid(g, images[i], pool, moving);
        if (!SearchEdfShiftScale(moving, reference, steps[i], pool, run)) return {};
        // The image just placed is the reference for the next one, so each pyramid is built once,
        // and the older one's cells are reused.
        std::swap(reference, moving);
    }
    // Resampling waits until every search is done, as the searches compare the planes in their own
    // geometry. The last image is left out, and with a single image the loop does not run.
    for (size_t j = images.size() - 1; j-- > 0;) {
        int32_t shiftX = 0, shiftY = 0;
        double scale = 1;
        // The steps map an image onto its successor, while resampling looks up the other way,
        // hence the negated shifts. With dx of 2, -1 and 4 for images 1 to 3, image 0 gets -5,
        // image 1 gets -3 and image 2 gets -4.
        for (size_t k = j + 1; k < images.size(); ++k) {
            shiftX -= steps[k].dx;
            shiftY -= steps[k].dy;
            scale *= steps[k].scale;
        }
        // A scale this near 1 moves the edge of a plane 4000 cells wide by at most 0.2 cells, so
        // interpolating is skipped and the cells stay as they are.
        if (shiftX != 0 || shiftY != 0 || std::abs(scale - 1) > kUnchangedScale)
            Resample(g, images[j], shiftX, shiftY, scale, pool);
    }
    // The last image and those not resampled have not had this call yet.
    for (EdfImagePlane& plane : images)
        MirrorEdfBorder(g, plane);
    return steps;
}
