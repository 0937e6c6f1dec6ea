// The gradient, edge-directed and homogeneity-directed demosaic kernels.
#include "driver/pipeline/demosaic/DemosaicMethods.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/VngTables.h"
#include "driver/pipeline/tone/ToneColour.h"

// Helpers of the kernels below; named, since the kernels are templates of namespace zv that use them.
namespace zv::dm_detail {

// Raw and output access of one frame, frame coordinates.
template <typename T>
struct DmView {
    const T* raw;
    T* out;
    int width;
    int height;
    int channels;
    // Counted in samples rather than bytes, since Px adds it to a T pointer.
    size_t pitch;
    bool topDown;
    const uint8_t* codes;  // the pattern's four entries
    int max;

    // Widens the row before multiplying so that large frames don't overflow int, and returns int
    // so that callers can subtract samples and get negative differences.
    int Raw(int r, int c) const { return raw[static_cast<size_t>(r) * width + c]; }
    // Gives the colour at a site: 1 is green, 0 and 2 are the two others, and the same number is
    // that colour's index in an output pixel. The entries lie column first, so r = 3, c = 4 reads
    // codes[1].
    int Code(int r, int c) const { return codes[(c & 1) * 2 + (r & 1)]; }
    // Callers work in frame rows throughout; the flip for bottom-up output happens only here. With
    // height 10 and topDown false, frame row 2 is stored as row 7.
    T* Px(int r, int c) const {
        const int row = topDown ? r : height - 1 - r;
        return out + row * pitch + static_cast<size_t>(c) * channels;
    }
    // Clamps in 64 bits before narrowing, since a plain cast would wrap: an 8-bit estimate of -5
    // becomes 0 and not 251.
    T Limit(int64_t v) const { return static_cast<T>(std::clamp<int64_t>(v, 0, max)); }
};

// The view borrows raw, out and the code table, so they must outlive it. Only the low two bits of
// pattern choose among the table's groups of four: pattern 2 starts at entry 8.
template <typename T>
DmView<T> MakeDmView(uint8_t pattern, const uint8_t* table, int width, int height, const T* raw, T* out,
                     uint8_t bitDepth, uint8_t channels, bool topDown) {
    return DmView<T>{raw,
                     out,
                     width,
                     height,
                     channels,
                     zv::RowPitch<T>(width, channels),
                     topDown,
                     table + (pattern & 3) * 4,
                     static_cast<int>(zv::MaxSample<T>(bitDepth))};
}

// Each kernel calls this before anything else. Frames too small for the interior loops get no
// other output, and the interior loops of the edge and homogeneity kernels read finished border
// pixels as neighbours.
template <typename T>
void DmRunBorder(uint8_t pattern, const uint8_t* table, const T* raw, T* out, int width, int height,
                 uint8_t bitDepth, uint8_t channels, bool topDown) {
    // The branch not taken is discarded at compile time, so raw and out need to fit only the
    // function for their own sample size.
    if constexpr (sizeof(T) == 1) {
        zv::DemosaicBorder8(pattern, table, raw, out, width, height, 0, bitDepth, channels, topDown);
    } else {
        zv::DemosaicBorder16(pattern, table, raw, out, width, height, 0, bitDepth, channels, topDown);
    }
}

// Runs body over the row ranges the split hands out, or over all rows at once without a split.
template <typename F>
void RunDmRows(const RowSplit& split, int rows, const F& body) {
    // Ranges count from 0 to rows, so callers that skip the border add 2 themselves. Later passes
    // read what earlier ones wrote, so split must not return before its whole range is done.
    if (rows <= 0) return;
    if (!split) {
        body(0, rows);
        return;
    }
    split(rows, body);
}

// ---- Gradient kernel -------------------------------------------------------------------------------

template <typename T>
int32_t VngGradientAt(const DmView<T>& f, int r, int c, const VngGradient& g) {
    // Adds absolute differences between pairs of raw samples around the site. It reads raw only,
    // so the result doesn't depend on which output pixels are already written.
    int32_t sum = 0;
    for (int k = 0; k < g.fullCount; ++k) {
        const VngTerm& t = g.full[k];
        sum += std::abs(f.Raw(r + t.ai, c + t.aj) - f.Raw(r + t.bi, c + t.bj));
    }
    for (int k = 0; k < g.halfCount; ++k) {
        const VngTerm& t = g.half[k];
        // Each term is halved on its own before it is added, so differences of 3 and 5 give 1 + 2
        // = 3, not 4.
        sum += std::abs(f.Raw(r + t.ai, c + t.aj) - f.Raw(r + t.bi, c + t.bj)) >> 1;
    }
    return sum;
}

template <typename T>
int32_t VngMeanAt(const DmView<T>& f, int r, int c, const VngMean& m) {
    int32_t sum = 0;
    for (int k = 0; k < m.count; ++k)
        sum += f.Raw(r + m.off[k][0], c + m.off[k][1]);
    // Any count other than 4 or 2 returns the plain sum, which is a mean only for a single sample.
    // A table entry with another count would need its own case here.
    return m.count == 4 ? sum >> 2 : (m.count == 2 ? sum >> 1 : sum);
}

// Sums of the three contributions over the taken directions; returns their count.
template <typename T>
int VngSums(const DmView<T>& f, int r, int c, const VngDirection (&dirs)[8], int32_t sums[3]) {
    // The threshold depends on the smallest and largest gradient, so all eight are needed before
    // any direction can be accepted.
    int32_t g[8];
    for (int d = 0; d < 8; ++d)
        g[d] = VngGradientAt(f, r, c, dirs[d].gradient);
    bool taken[8];
    zv::VngThreshold(g, taken);
    int n = 0;
    sums[0] = sums[1] = sums[2] = 0;
    for (int d = 0; d < 8; ++d) {
        if (!taken[d]) continue;
        ++n;
        // The three means stay separate: callers use sums[0] as the base for the site's own colour
        // and subtract it from sums[1] and sums[2] to get colour differences.
        for (int k = 0; k < 3; ++k)
            sums[k] += VngMeanAt(f, r, c, dirs[d].mean[k]);
    }
    // At least 1, because gradients are not negative and the smallest one is therefore within the
    // threshold. Callers divide by this count without a check.
    return n;
}

// ---- Edge-directed kernel --------------------------------------------------------------------------

// The value of a colour between two neighbours, guided by green.
int EdgeGuided(int a, int gA, int gB, int pA, int pB, int max) {
    int64_t v;
    // Both comparisons are strict, so gB - gA can't be zero in the division below; equal greens go
    // to the other branch.
    if ((gA < a && a < gB) || (gB < a && a < gA)) {
        // The product is taken in 64 bits because two 16-bit differences can exceed int. With gA =
        // 10, a = 15, gB = 30, pA = 100 and pB = 140 the result is 100 + 5 * 40 / 20 = 110.
        v = pA + (static_cast<int64_t>(a - gA) * (pB - pA)) / (gB - gA);
    } else {
        // Dividing by 4 truncates toward zero, where a shift would round down: -3 gives 0, not -1.
        // The vector rows reproduce this, so both must change together.
        v = (2 * a - gA - gB) / 4 + ((pA + pB) >> 1);
    }
    // The green correction can leave the sample range: a = 0, gA = gB = 200 and pA = pB = 50 give
    // -100 + 50 = -50, stored as 0.
    return static_cast<int>(std::clamp<int64_t>(v, 0, max));
}

}  // namespace zv::dm_detail

namespace zv {

using namespace dm_detail;

int32_t VngThreshold(const int32_t gradients[8], bool taken[8]) {
    const auto [lo, hi] = std::minmax_element(gradients, gradients + 8);
    // Half the largest gradient is added to the smallest. A range of 4 to 20 gives 4 + 10 = 14,
    // and gradients of 14 or less are taken; if all are equal, every direction is taken.
    const int32_t limit = *lo + (*hi >> 1);
    for (int d = 0; d < 8; ++d)
        taken[d] = gradients[d] <= limit;
    return limit;
}

int VngTakenCount(const int32_t gradients[8]) {
    bool taken[8];
    VngThreshold(gradients, taken);
    return static_cast<int>(std::count(taken, taken + 8, true));
}

template <typename T>
void DemosaicVng(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw, T* out,
                 uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split) {
    // The two passes below take their input from raw alone and write different samples, so neither
    // relies on the other's output or on the order of rows.
    DmRunBorder(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
    // The interior starts two samples in from each side, so a side of 4 or less leaves none; fewer
    // than three channels can't hold the colours written below.
    if (width <= 4 || height <= 4 || channels < 3) return;
    const DmView<T> f = MakeDmView(pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
    // Height 10 gives ranges within 0..6, which are frame rows 2..7.
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                T* px = f.Px(r, c);
                const int own = f.Raw(r, c);
                const int k = f.Code(r, c);
                if (k == 1) {
                    px[1] = static_cast<T>(own);
                    continue;
                }
                int32_t s[3];
                const int n = VngSums(f, r, c, kVngColourSite, s);
                px[k] = static_cast<T>(own);
                // Adds the mean colour difference to the site's own sample. With s[0] = 200, s[1]
                // = 230, n = 2 and own = 90, green is 30 / 2 + 90 = 105.
                px[1] = f.Limit((s[1] - s[0]) / n + own);
                // 2 - k swaps 0 and 2 and so names the colour that is neither green nor the site's
                // own.
                px[2 - k] = f.Limit((s[2] - s[0]) / n + own);
            }
    });
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                if (f.Code(r, c) != 1) continue;
                // At a green site the left and right neighbours carry one colour and those above
                // and below the other, so the left neighbour's code settles both.
                const int h = f.Code(r, c - 1);
                const int v = 2 - h;
                const int own = f.Raw(r, c);
                int32_t s[3];
                const int n = VngSums(f, r, c, kVngGreenSite, s);
                T* px = f.Px(r, c);
                px[h] = f.Limit((s[1] - s[0]) / n + own);
                px[v] = f.Limit((s[2] - s[0]) / n + own);
            }
    });
}

template <typename T>
void DemosaicEdge(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw, T* out,
                  uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split) {
    // The first interior pass must finish before the other two, which read its green at red and
    // blue sites. These two don't read each other's results.
    DmRunBorder(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
    if (width <= 4 || height <= 4 || channels < 3) return;
    const DmView<T> f = MakeDmView(pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
    const auto R = [&f](int r, int c) { return f.Raw(r, c); };
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                T* px = f.Px(r, c);
                const int k = f.Code(r, c);
                if (k == 1) {
                    px[1] = static_cast<T>(R(r, c));
                    continue;
                }
                const int vertical = std::abs(R(r + 1, c) - R(r - 1, c));
                const int horizontal = std::abs(R(r, c + 1) - R(r, c - 1));
                // Costs in the order north, east, west, south. The change between the two nearest
                // samples is shared by opposite directions; the step to the sample two away is
                // doubled and tells them apart.
                const int g[4] = {2 * std::abs(R(r - 2, c) - R(r, c)) + vertical,
                                  horizontal + 2 * std::abs(R(r, c) - R(r, c + 2)),
                                  horizontal + 2 * std::abs(R(r, c) - R(r, c - 2)),
                                  2 * std::abs(R(r, c) - R(r + 2, c)) + vertical};
                // min_element returns the first smallest, so ties go to the earlier direction:
                // costs 8, 5, 5, 9 choose east, and a flat area chooses north. The vector rows
                // keep the same order.
                const int best = static_cast<int>(std::min_element(g, g + 4) - g);
                int sum = 0;
                switch (best) {
                    case 0:
                        // The weights 3 + 1 + 1 - 1 add up to 4, so a flat area keeps its level.
                        // With 100 above, 80 here, 104 below and 76 two above, the sum is 408 and
                        // green is 102.
                        sum = 3 * R(r - 1, c) + R(r, c) + R(r + 1, c) - R(r - 2, c);
                        break;
                    case 1:
                        sum = 3 * R(r, c + 1) + R(r, c - 1) + R(r, c) - R(r, c + 2);
                        break;
                    case 2:
                        sum = 3 * R(r, c - 1) + R(r, c + 1) + R(r, c) - R(r, c - 2);
                        break;
                    default:
                        sum = 3 * R(r + 1, c) + R(r - 1, c) + R(r, c) - R(r + 2, c);
                        break;
                }
                // A large far sample can make the sum negative, hence the clamp.
                px[1] = f.Limit(sum / 4);
                px[k] = static_cast<T>(R(r, c));
            }
    });
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                // Only green sites are written, and the neighbours read are red or blue sites from
                // the first pass or the border, so row ranges don't disturb each other.
                if (f.Code(r, c) != 1) continue;
                T* px = f.Px(r, c);
                const int a = px[1];
                const int h = f.Code(r, c - 1);
                const int v = 2 - h;
                const T* left = f.Px(r, c - 1);
                const T* right = f.Px(r, c + 1);
                const T* up = f.Px(r - 1, c);
                const T* down = f.Px(r + 1, c);
                px[h] = static_cast<T>(EdgeGuided(a, left[1], right[1], left[h], right[h], f.max));
                px[v] = static_cast<T>(EdgeGuided(a, up[1], down[1], up[v], down[v], f.max));
            }
    });
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                const int k = f.Code(r, c);
                if (k == 1) continue;
                // The four diagonal neighbours have colour m as their own raw sample, while the
                // sites two steps away on the diagonals have colour k.
                const int m = 2 - k;
                T* px = f.Px(r, c);
                const int g = px[1];
                const T* ne = f.Px(r - 1, c + 1);
                const T* sw = f.Px(r + 1, c - 1);
                const T* nw = f.Px(r - 1, c - 1);
                const T* se = f.Px(r + 1, c + 1);
                // Change along the diagonal from upper right to lower left: the site's colour over
                // two steps each way, the missing colour across the site, and green against both
                // neighbours.
                const int anti = std::abs(px[k] - f.Px(r + 2, c - 2)[k]) +
                                 std::abs(f.Px(r - 2, c + 2)[k] - px[k]) + std::abs(sw[m] - ne[m]) +
                                 std::abs(ne[1] - g) + std::abs(sw[1] - g);
                const int diag = std::abs(px[k] - f.Px(r + 2, c + 2)[k]) +
                                 std::abs(f.Px(r - 2, c - 2)[k] - px[k]) + std::abs(nw[m] - se[m]) +
                                 std::abs(se[1] - g) + std::abs(nw[1] - g);
                // The strict comparison gives ties to the upper-right to lower-left diagonal; the
                // vector rows make the same choice.
                px[m] = static_cast<T>(diag < anti ? EdgeGuided(g, nw[1], se[1], nw[m], se[m], f.max)
                                                   : EdgeGuided(g, ne[1], sw[1], ne[m], sw[m], f.max));
            }
    });
}

// The homogeneity-directed kernel as plain loops over the whole frame, step after step.
template <typename T>
void AhdFrame(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex, int width,
              int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels, bool topDown,
              const RowSplit& split) {
    DmRunBorder(pattern, codes, raw, out, width, height, bitDepth, channels, topDown);
    if (width <= 4 || height <= 4 || channels < 3) return;
    const DmView<T> f = MakeDmView(pattern, codes, width, height, raw, out, bitDepth, channels, topDown);
    const size_t pixels = static_cast<size_t>(width) * height;
    for (int k = 0; k < 2; ++k) {
        // Buffers grow but don't shrink, so one work object can serve many frames. Old contents do
        // no harm, as the steps below overwrite whatever they later read. Two calls running at
        // once must not share it.
        if (work.candidate[k].size() < 3 * pixels) work.candidate[k].resize(3 * pixels);
        if (work.ycc[k].size() < 3 * pixels) work.ycc[k].resize(3 * pixels);
        // Cleared for each frame because the counting pass fills only the interior; the border
        // entries stay 0.
        work.homogeneity[k].assign(pixels, 0);
    }
    if (work.lumaLimit.size() < pixels) work.lumaLimit.resize(pixels);
    if (work.chromaLimit.size() < pixels) work.chromaLimit.resize(pixels);
    work.choice.assign(pixels, 0);
    const auto at = [width](int r, int c) { return static_cast<size_t>(r) * width + c; };
    const auto inside = [width, height](int r, int c) {
        return r >= 2 && r <= height - 3 && c >= 2 && c <= width - 3;
    };

    // Both candidates start as the border pass's picture, which the steps below read next to the border.
    RunDmRows(split, height, [&](int first, int last) {
        for (int r = first; r < last; ++r)
            for (int c = 0; c < width; ++c) {
                // Px undoes the flip, so candidates are stored in frame order whatever topDown
                // says, and can be indexed by at() like raw.
                const T* px = f.Px(r, c);
                for (int k = 0; k < 2; ++k) {
                    T* to = &work.candidate[k][3 * at(r, c)];
                    to[0] = px[0], to[1] = px[1], to[2] = px[2];
                }
            }
    });
    const auto R = [&f](int r, int c) { return f.Raw(r, c); };
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                // Candidate 0 estimates green along the row, candidate 1 along the column. This
                // pass must be complete before the colours are filled, since those use the green
                // of neighbouring rows.
                T* h = &work.candidate[0][3 * at(r, c)];
                T* v = &work.candidate[1][3 * at(r, c)];
                if (f.Code(r, c) == 1) {
                    h[1] = v[1] = static_cast<T>(R(r, c));
                    continue;
                }
                h[1] = f.Limit(AhdGreenEstimate(R(r, c - 1), R(r, c + 1), R(r, c), R(r, c + 2), R(r, c - 2)));
                v[1] = f.Limit(AhdGreenEstimate(R(r - 1, c), R(r + 1, c), R(r, c), R(r - 2, c), R(r + 2, c)));
            }
    });
    for (int k = 0; k < 2; ++k) {
        auto& cand = work.candidate[k];
        // The raw sample less the candidate's green.
        const auto D = [&](int r, int c) { return R(r, c) - static_cast<int>(cand[3 * at(r, c) + 1]); };
        // Writes only red and blue, while D reads only raw and green, so neighbouring row ranges
        // can't affect each other.
        RunDmRows(split, height - 4, [&](int first, int last) {
            for (int r = 2 + first; r < 2 + last; ++r)
                for (int c = 2; c <= width - 3; ++c) {
                    T* px = &cand[3 * at(r, c)];
                    const int code = f.Code(r, c);
                    const int g = px[1];
                    if (code != 1) {
                        px[code] = static_cast<T>(R(r, c));
                        // The diagonal neighbours carry the missing colour, so the mean of their
                        // differences from green is added to this site's green. Differences adding
                        // up to 40 raise a green of 100 to 110.
                        px[2 - code] = f.Limit(g + AhdRoundedQuarter(D(r + 1, c - 1) + D(r - 1, c + 1) +
                                                                     D(r - 1, c - 1) + D(r + 1, c + 1)));
                    } else {
                        const int hc = f.Code(r, c - 1);
                        px[hc] = f.Limit(g + AhdRoundedHalf(D(r, c - 1) + D(r, c + 1)));
                        px[2 - hc] = f.Limit(g + AhdRoundedHalf(D(r - 1, c) + D(r + 1, c)));
                    }
                }
        });
    }
    // Holds for a redIndex of 0 or 2, as green is always in the middle.
    const int blueIndex = 2 - redIndex;
    // The offsets of Y, Cb and Cr grow with the largest sample / 255, taken in integers.
    const int scale = f.max / 255;
    RunDmRows(split, height, [&](int first, int last) {
        // Converts border pixels too, because the limits and counts below look one pixel beyond
        // the interior.
        for (int k = 0; k < 2; ++k)
            for (size_t i = static_cast<size_t>(first) * width; i < static_cast<size_t>(last) * width; ++i) {
                const T* px = &work.candidate[k][3 * i];
                AhdYcc* y = &work.ycc[k][3 * i];
                for (int s = 0; s < 3; ++s)
                    y[s] = AhdYccValue<T>(s, px[redIndex], px[1], px[blueIndex], scale, f.max);
            }
    });
    // Widened to 64 bits so that differences, and the squares chroma() takes of them, have room.
    const auto Y = [&](int k, int r, int c, int s) {
        return static_cast<int64_t>(work.ycc[k][3 * at(r, c) + s]);
    };
    const auto chroma = [&](int k, int r, int c, int r2, int c2) {
        const int64_t db = Y(k, r2, c2, 1) - Y(k, r, c, 1);
        const int64_t dr = Y(k, r2, c2, 2) - Y(k, r, c, 2);
        // A squared distance without a root; chromaLimit is squared as well, so the two compare
        // directly.
        return db * db + dr * dr;
    };
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                // The vertical candidate is measured against its neighbours above and below, the
                // horizontal one against those left and right, each along the direction it was
                // interpolated in.
                const int64_t lv = std::max(std::llabs(Y(1, r - 1, c, 0) - Y(1, r, c, 0)),
                                            std::llabs(Y(1, r + 1, c, 0) - Y(1, r, c, 0)));
                const int64_t lh = std::max(std::llabs(Y(0, r, c + 1, 0) - Y(0, r, c, 0)),
                                            std::llabs(Y(0, r, c - 1, 0) - Y(0, r, c, 0)));
                // The smaller variation becomes the limit for both candidates: 12 vertically and 5
                // horizontally give 5, so the less even candidate finds fewer neighbours within
                // it.
                work.lumaLimit[at(r, c)] = static_cast<uint32_t>(std::min(lv, lh));
                const int64_t cv = std::max(chroma(1, r, c, r - 1, c), chroma(1, r, c, r + 1, c));
                const int64_t ch = std::max(chroma(0, r, c, r, c + 1), chroma(0, r, c, r, c - 1));
                work.chromaLimit[at(r, c)] = static_cast<uint64_t>(std::min(cv, ch));
            }
    });
    const int near[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                const int64_t luma = work.lumaLimit[at(r, c)];
                const auto chromaLimit = static_cast<int64_t>(work.chromaLimit[at(r, c)]);
                for (int k = 0; k < 2; ++k) {
                    // Starts at 1 for the pixel itself, so the count runs from 1 to 5. A neighbour
                    // counts only if both luma and chroma are within their limits, equality
                    // included.
                    uint8_t count = 1;
                    for (const auto& d : near)
                        if (std::llabs(Y(k, r + d[0], c + d[1], 0) - Y(k, r, c, 0)) <= luma &&
                            chroma(k, r, c, r + d[0], c + d[1]) <= chromaLimit)
                            ++count;
                    work.homogeneity[k][at(r, c)] = count;
                }
            }
    });
    RunDmRows(split, height - 4, [&](int first, int last) {
        for (int r = 2 + first; r < 2 + last; ++r)
            for (int c = 2; c <= width - 3; ++c) {
                // Summing over the 3 x 3 neighbourhood steadies the choice against single pixels.
                // Counts from neighbouring rows are needed, so the counting pass must be finished;
                // a sum is at most 9 * 5 = 45.
                int sums[2] = {0, 0};
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (inside(r + dr, c + dc))
                            for (int k = 0; k < 2; ++k)
                                sums[k] += work.homogeneity[k][at(r + dr, c + dc)];
                const int choice = AhdChoiceOf(sums[0], sums[1]);
                work.choice[at(r, c)] = static_cast<uint8_t>(choice);
                const T* h = &work.candidate[0][3 * at(r, c)];
                const T* v = &work.candidate[1][3 * at(r, c)];
                T* to = f.Px(r, c);
                // The candidate with the chosen direction is copied; any other choice value blends
                // the two as a rounded mean. Output can be overwritten here, as the decision rests
                // only on the work buffers.
                for (int s = 0; s < 3; ++s)
                    to[s] = choice == kAhdHorizontal ? h[s]
                            : choice == kAhdVertical ? v[s]
                                                     : static_cast<T>(AhdRoundedHalf(h[s] + v[s]));
            }
    });
}

template <typename T>
void DemosaicAhd(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex, int width,
                 int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels, bool topDown,
                 const RowSplit& split) {
    AhdFrame<T>(work, pattern, codes, redIndex, width, height, raw, out, bitDepth, channels, topDown, split);
}

// The template bodies are in this source file, so callers elsewhere link against these
// instantiations. A further sample type needs a line below and a matching border function in
// DmRunBorder.
#define INSTANTIATE_DEMOSAIC_METHODS(T)                                                                     \
    template void DemosaicVng<T>(uint8_t, const ColourCodeTable, int, int, const T*, T*, uint8_t, uint8_t,  \
                                 bool, const RowSplit&);                                                    \
    template void DemosaicEdge<T>(uint8_t, const ColourCodeTable, int, int, const T*, T*, uint8_t, uint8_t, \
                                  bool, const RowSplit&);                                                   \
    template void DemosaicAhd<T>(AhdWork<T>&, uint8_t, const ColourCodeTable, int, int, int, const T*, T*,  \
                                 uint8_t, uint8_t, bool, const RowSplit&);

INSTANTIATE_DEMOSAIC_METHODS(uint8_t)
INSTANTIATE_DEMOSAIC_METHODS(uint16_t)

#undef INSTANTIATE_DEMOSAIC_METHODS

}  // namespace zv
