// EdfRotation.cpp - the angle search of a focus stack's alignment and the turning of its planes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "imaging/multi/edf/EdfAlignSearch.h"
#include "imaging/multi/edf/EdfAlignment.h"

namespace {

// Finds the turn, shift and scale between each image of a stack and the one before it, then
// resamples the images into the frame of the last. AlignEdfRotation gives each neighbouring pair
// an AngleSearch, whose trials turn the moving image with RotateNearest, search shift and scale on
// that turned copy and score it with CircleCost. The images stay unturned until all pairs are
// searched; only then does ApplyRotation resample them, from the steps added up along the chain. A
// stop noticed before that gives an empty result, with the brightness already equalized.
constexpr int32_t kFixedOne = 2048;  // cosine and sine of the nearest-cell turn in 1/2048
constexpr int kFixedShift = 12;      // doubled offsets times the 1/2048 factors
constexpr int32_t kFixedHalf = kFixedOne / 2;
constexpr int32_t kDiscMargin = 32;  // the disc's centre lies 1/32 of the plane up and left of the middle
constexpr int32_t kDiscInset = 16;   // the disc keeps 1/16 of the shorter side from the edge
constexpr int32_t kDiscReachNumerator = 17;
constexpr int32_t kDiscReachDenominator = 16;
constexpr int32_t kEdgeCells = 2;
constexpr int32_t kTenthsToHundredths = 10;
constexpr double kHalfStepPerHundredth = 7.284 / 36000;  // first half step: a little over the largest angle
constexpr double kSmallestHalfStep = 6.28318 / 360000;   // a thousandth of a degree, in radians
constexpr int64_t kFlatCostParts = 1000;  // side costs within 1/1000 of the centre end the search
constexpr int kMostAngleRounds = 48;
constexpr int kTurnMarkerShift = 24;
constexpr int32_t kTurnFullByte = 255;

// The second remainder brings negative positions back into range, as % keeps the sign: -3 in a
// size of 10 gives 7.
int32_t Wrap(int32_t k, int32_t size) {
    return (k % size + size) % size;
}

// Turns the plane by `angle` about its centre, taking the nearest cell; positions outside wrap around.
void RotateNearest(const EdfGeometry& g, const EdfImagePlane& from, double angle, EdfImagePlane& to,
                   EdfWorkerPool& pool) {
    const int32_t pw = g.paddedWidth, ph = g.paddedHeight;
    const int32_t c = int32_t(std::cos(angle) * kFixedOne), s = int32_t(std::sin(angle) * kFixedOne);
    to.resize(from.size());
    pool.Run([&](int worker, int workers) {
        for (int32_t x = worker; x < pw; x += workers) {
            // Doubled offsets are odd, so they measure from cell centres without fractions. At
            // angle 0, x = pw / 2 + 3 gives u = 7, and (7 * 2048 + 1024) >> 12 = 3 returns the
            // same column.
            const int32_t u = 2 * (x - pw / 2) + 1;
            for (int32_t y = 0; y < ph; ++y) {
                const int32_t v = 2 * (y - ph / 2) + 1;
                const int32_t column = Wrap(pw / 2 + ((u * c + v * s + kFixedHalf) >> kFixedShift), pw);
                const int32_t row = Wrap(ph / 2 + ((v * c - u * s + kFixedHalf) >> kFixedShift), ph);
                to[size_t(y) * pw + x] = from[size_t(row) * pw + column];
            }
        }
    });
}

// The shift-and-scale cost of two whole planes inside a central disc, which a turn leaves whole.
int64_t CircleCost(const EdfImagePlane& moving, const EdfImagePlane& reference, int32_t n, int32_t h,
                   const EdfStep& step, EdfWorkerPool& pool) {
    const int32_t dx = step.dx, dy = step.dy;
    const float s = step.scale;
    if (EdfShiftScaleOutOfReach(n, h, dx, dy, s)) return kEdfOutOfReach;
    // For n = 1024 and h = 768 the centre is (480, 360) and the radius 360 - 48 = 312. The highest
    // column and row read from the moving plane are then 792 * 17 / 16 = 841 and 672 * 17 / 16 =
    // 714, both inside it.
    const int32_t cx = n / 2 - n / kDiscMargin, cy = h / 2 - h / kDiscMargin;
    const int32_t radius = (h < n ? cy : cx) - std::min(n, h) / kDiscInset;
    const int32_t columnHigh = (cx + radius) * kDiscReachNumerator / kDiscReachDenominator,
                  rowHigh = (cy + radius) * kDiscReachNumerator / kDiscReachDenominator;
    const int32_t rowStep = std::max(h / kEdfGridPoints, 2), columnStep = std::max(n / kEdfGridPoints, 2);
    std::array<int64_t, kEdfMostWorkers> partial{};
    pool.Run([&](int worker, int workers) {
        int64_t cost = 0;
        // Workers take interleaved rows of one grid, so the integer total is the same for any
        // number of workers, which must not exceed kEdfMostWorkers.
        for (int32_t y = cy - radius + worker * rowStep; y < cy + radius; y += workers * rowStep) {
            // Positions past the limits are clamped, not skipped. Every step within reach is thus
            // summed over the same number of cells, and the undivided costs can be compared.
            const int32_t source =
                std::clamp(int32_t(float(y - dy - h / 2) / s + float(h / 2) + 0.5f), kEdgeCells, rowHigh);
            for (int32_t x = cx - radius; x < cx + radius; x += columnStep) {
                if (int64_t(y - cy) * (y - cy) + int64_t(x - cx) * (x - cx) > int64_t(radius) * radius)
                    continue;
                const int32_t column = std::clamp(int32_t(float(x - dx - n / 2) / s + float(n / 2) + 0.5f),
                                                  kEdgeCells, columnHigh);
                const uint32_t a = reference[size_t(y) * n + x], b = moving[size_t(source) * n + column];
                for (int k = 0; k < 3; ++k) {
                    const int32_t d = EdfChannel(a, k) - EdfChannel(b, k);
                    cost += d * d / kEdfSquareDivisor;
                }
            }
        }
        partial[size_t(worker)] = cost;
    });
    return std::accumulate(partial.begin(), partial.end(), int64_t(0));
}

struct Trial {
    EdfStep step;
    int64_t cost = 0;
};

// Searches one image's angle, shift and scale against its predecessor.
class AngleSearch {
  public:
    AngleSearch(const EdfGeometry& g, const EdfImagePlane& moving, const EdfImagePlane& reference,
                const std::vector<EdfLevel>& referencePyramid, EdfWorkerPool& pool,
                const std::atomic<int32_t>& run)
        : g_(g),
          moving_(moving),
          reference_(reference),
          referencePyramid_(referencePyramid),
          pool_(pool),
          run_(run) {}

    // The best step within the largest angle (tenths of a degree); false when cancelled.
    bool Run(int32_t maxAngle, EdfStep& found) {
        double f = 0;
        // In radians: a largest angle of 50 (5 degrees, 0.0873) starts with a half step of 0.1012.
        // A largest angle of 0 tries only the unturned image and ends after one round.
        double e = double(maxAngle) * kTenthsToHundredths * kHalfStepPerHundredth;
        Trial centre, lower, upper;
        bool centreKnown = false;
        for (int round = 0; round < kMostAngleRounds; ++round) {
            if (!Evaluate(f - e, lower) || (!centreKnown && !Evaluate(f, centre)) || !Evaluate(f + e, upper))
                return false;
            // Copied out before `centre` is overwritten, because the flatness test below needs
            // this round's three costs. On a tie the centre stays, and the lower side goes before
            // the upper.
            const int64_t below = lower.cost, middle = centre.cost, above = upper.cost;
            bool centreBest = true;
            Trial best = centre;
            if (below < middle) best = lower, centreBest = false;
            if (above < std::min(below, middle)) best = upper, centreBest = false;
            centre = best;
            f = best.step.angle;
            // Lowest point of the parabola through the three costs. With e = 0.1 and costs 500,
            // 300, 400 around f = 0, the curvature is 300 and j = 100 * 0.05 / 300 = 0.0167, so f
            // moves there. When a side wins, j falls, up to rounding, on the edge of the strict
            // test and is turned down: f stays at that side and e is unchanged. Zero curvature,
            // such as 200, 300, 200, must be skipped before the division.
            const int64_t curvature = below + above - 2 * best.cost;
            if (curvature != 0) {
                const double j = f + double(below - above) * (e / 2) / double(curvature);
                if (j > f - e / 2 && j < f + e / 2) {
                    e /= 2;
                    f = j;
                    centreKnown = false;
                }
            }
            // After an accepted interpolation this is the second halving of the round, so the step
            // falls to a quarter.
            if (centreBest) e /= 2;
            if (e < kSmallestHalfStep) break;
            // A centre cost of 50000 allows a difference of 50 on both sides; below 1000 the
            // allowance is 0 and the costs must be equal.
            if (std::abs(middle - below) <= middle / kFlatCostParts &&
                std::abs(middle - above) <= middle / kFlatCostParts)
                break;
        }
        // The interpolated angle's shift and scale are searched again rather than borrowed.
        if (!centreKnown && !Evaluate(f, centre)) return false;
        found = centre.step;
        return true;
    }

  private:
    bool Evaluate(double angle, Trial& trial) {
        RotateNearest(g_, moving_, angle, rotated_, pool_);
        // Each angle starts from a fresh step, so no trial depends on the shift and scale found by
        // the one before.
        trial.step = EdfStep{};
        trial.step.angle = angle;
        if (!SearchEdfShiftScale(BuildEdfSearchPyramid(g_, rotated_, pool_), referencePyramid_, trial.step,
                                 pool_, run_))
            return false;
        trial.cost = CircleCost(rotated_, reference_, g_.paddedWidth, g_.paddedHeight, trial.step, pool_);
        return true;
    }

    const EdfGeometry& g_;
    const EdfImagePlane& moving_;
    const EdfImagePlane& reference_;
    const std::vector<EdfLevel>& referencePyramid_;
    EdfWorkerPool& pool_;
    const std::atomic<int32_t>& run_;
    // Scratch plane overwritten by each trial, so the trials of one search must run one after
    // another.
    EdfImagePlane rotated_;
};

// Resamples the plane so that cell p takes the bilinear value at centre + turn(angle)(scale * (p -
// centre)) + shift; positions outside the plane wrap around and mark the cell as outside the image.
void ApplyRotation(const EdfGeometry& g, EdfImagePlane& plane, double shiftX, double shiftY, double scale,
                   double angle, EdfWorkerPool& pool) {
    const int32_t pw = g.paddedWidth, ph = g.paddedHeight;
    const double cx = pw / 2, cy = ph / 2, c = std::cos(angle), s = std::sin(angle);
    // The copy is needed because cells are written in place while other workers still read their
    // neighbours.
    const EdfImagePlane old = plane;
    struct Tap {
        int32_t near, far;
        double fraction;
        bool outside;
    };
    // With size 100, position -0.25 wraps to 99.75: near 99, far 0, fraction 0.75, outside. The
    // min covers a tiny negative position whose wrapped value rounds up to the size itself.
    auto tap = [](double pos, int32_t size) {
        const double wrapped = pos - double(size) * std::floor(pos / size);
        const int32_t near = std::min(int32_t(wrapped), size - 1);
        return Tap{near, near + 1 == size ? 0 : near + 1, wrapped - near, pos < 0 || pos >= size};
    };
    pool.Run([&](int worker, int workers) {
        for (int32_t x = worker; x < pw; x += workers)
            for (int32_t y = 0; y < ph; ++y) {
                const double u = (x - cx) * scale, v = (y - cy) * scale;
                const Tap column = tap(v * s + u * c + cx + shiftX, pw),
                          row = tap(v * c - u * s + cy + shiftY, ph);
                const uint32_t cells[4] = {
                    old[size_t(row.near) * pw + column.near], old[size_t(row.near) * pw + column.far],
                    old[size_t(row.far) * pw + column.near], old[size_t(row.far) * pw + column.far]};
                const double weights[4] = {
                    (1 - column.fraction) * (1 - row.fraction), column.fraction * (1 - row.fraction),
                    (1 - column.fraction) * row.fraction, column.fraction * row.fraction};
                uint32_t out = 0, marker = 0;
                for (int k = 0; k < 3; ++k) {
                    double sum = 0;
                    for (int t = 0; t < 4; ++t)
                        sum += weights[t] * EdfChannel(cells[t], k);
                    out |= uint32_t(std::clamp(int32_t(sum + 0.5), 0, kTurnFullByte)) << (8 * k);
                }
                // The markers of all four cells are joined whatever their weights, so a marked
                // neighbour marks the result even where it adds no colour.
                for (uint32_t cell : cells)
                    marker |= cell >> kTurnMarkerShift;
                if (column.outside || row.outside) marker = kEdfMarkerMirrored;
                plane[size_t(y) * pw + x] = out | marker << kTurnMarkerShift;
            }
    });
}

}  // namespace

std::vector<EdfStep> AlignEdfRotation(const EdfGeometry& g, std::vector<EdfImagePlane>& images,
                                      int32_t maxAngle, EdfWorkerPool& pool,
                                      const std::atomic<int32_t>& run) {
    EqualizeEdfBrightness(g, images, pool);
    if (run.load(std::memory_order_relaxed) == 0) return {};
    std::vector<EdfStep> steps(images.size());
    // Each image is searched against its predecessor as it is, so both sides of every cost share
    // one geometry at every level.
    std::vector<EdfLevel> reference = BuildEdfSearchPyramid(g, images[0], pool);
    // `reference` must hold the pyramid of images[i - 1] at the top of each round; it is rebuilt
    // from images[i] at the end, except after the last image.
    for (size_t i = 1; i < images.size(); ++i) {
        AngleSearch search(g, images[i], images[i - 1], reference, pool, run);
        if (!search.Run(maxAngle, steps[i])) return {};
        if (i + 1 < images.size()) reference = BuildEdfSearchPyramid(g, images[i], pool);
    }
    // CircleCost goes from predecessor to image by subtracting the shift and dividing by the
    // scale; this goes the other way, so the angle is negated, the shift added and the scale
    // multiplied. With angles 0.01 and 0.02 in steps[1] and steps[2], image 0 is turned by -0.03
    // and image 1 by -0.02, while the last image stays as it is. A single image skips the loop.
    for (size_t j = images.size() - 1; j-- > 0;) {
        double angle = 0, shiftX = 0, shiftY = 0, scale = 1;
        for (size_t k = j + 1; k < images.size(); ++k) {
            angle -= steps[k].angle;
            shiftX += steps[k].dx;
            shiftY += steps[k].dy;
            scale *= steps[k].scale;
        }
        ApplyRotation(g, images[j], shiftX, shiftY, scale, angle, pool);
    }
    for (EdfImagePlane& plane : images)
        MirrorEdfBorder(g, plane);
    // The steps remain relative to each image's predecessor, not the sums applied above; the first
    // keeps its default.
    return steps;
}
