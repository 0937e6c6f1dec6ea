// EdfPyramid.cpp - plane geometry, image planes, channel and focus-energy pyramids and expansion.
#include "imaging/multi/edf/EdfPyramid.h"

#include <algorithm>
#include <cstring>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfWorkerPool.h"
#include "imaging/multi/edf/FftFriendlySize.h"

namespace {

constexpr int32_t kLevelBorder = 4;  // two samples on each side
constexpr int32_t kSmallestLevel = 6;
constexpr int kLastLevelMade = 25;
constexpr int32_t kChannelScale = 16;
constexpr int kChannelShift = 4;
constexpr int kBoxRadius = 2;
constexpr int32_t kBoxCells = 25;
constexpr int kMarkerShift = 24;
constexpr int kChannelsPerCell = 3;

int32_t Next(int32_t size) {
    const int32_t n = (size - kLevelBorder) / 2 + kLevelBorder;
    return n % 2 ? n + 1 : n;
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

// Row r of a level (width w) less its difference kernel over s, squared for the focus energy.
template <bool kSquared>
void SubtractDifferenceRow(int32_t* __restrict row, const int32_t* __restrict s, int32_t w, int32_t r) {
    const int32_t* up = s + int64_t(r - 1) * w;
    const int32_t* mid = up + w;
    const int32_t* down = mid + w;
    for (int32_t c = 1; c < w - 1; ++c) {
        const int32_t v = row[c] - DifferenceAt(up, mid, down, c) / kChannelScale;
        row[c] = kSquared ? v * v : v;
    }
}

int32_t RoundedDivide(int32_t v, int32_t d) {
    return v >= 0 ? (v + d / 2) / d : -((-v + d / 2) / d);
}

// Row r of the 5 by 5 box mean of level a into `out`, through the row's column sums.
void BoxBlurRow(const int32_t* __restrict a, int32_t w, int32_t r, int32_t* __restrict columns,
                int32_t* __restrict out) {
    const int32_t* top = a + int64_t(r - kBoxRadius) * w;
    for (int32_t c = 0; c < w; ++c)
        columns[c] = top[c] + top[c + w] + top[c + 2 * w] + top[c + 3 * w] + top[c + 4 * w];
    for (int32_t c = kBoxRadius; c < w - kBoxRadius; ++c)
        out[c] =
            (columns[c - 2] + columns[c - 1] + columns[c] + columns[c + 1] + columns[c + 2] + kBoxCells / 2) /
            kBoxCells;
}

// S: 5 by 5 box mean of level a.
void BoxBlur(const EdfGeometry& g, const int32_t* a, int l, int32_t* s, EdfWorkerPool& pool) {
    const int32_t w = g.w[l], h = g.h[l];
    pool.Run([&](int worker, int workers) {
        std::vector<int32_t> columns(static_cast<size_t>(w));
        for (int32_t r = kBoxRadius + worker; r < h - kBoxRadius; r += workers)
            BoxBlurRow(a, w, r, columns.data(), s + int64_t(r) * w);
    });
}

// One step of a pyramid: level l in `a` becomes its residual, level l + 1 goes to `next` (and to
// its copy region when `copy` is set); `energy` squares the residual and reduces without blurring.
void DecomposeLevel(const EdfGeometry& g, int32_t* a, int l, int32_t* next, int32_t* copy, int32_t* s,
                    bool energy, EdfWorkerPool& pool) {
    const int32_t w = g.w[l], h = g.h[l], nw = g.w[l + 1], nh = g.h[l + 1];
    if (energy)
        std::memcpy(s, a, sizeof(int32_t) * g.LevelSize(l));
    else
        BoxBlur(g, a, l, s, pool);
    pool.Run([&](int worker, int workers) {
        for (int32_t y = 2 + worker; y < nh - 2; y += workers)
            for (int32_t x = 2; x < nw - 2; ++x) {
                const int64_t top = int64_t(2 * y - 2) * w + 2 * x - 2;
                const int32_t t = (s[top] + s[top + 1] + s[top + w] + s[top + w + 1]) / 4;
                next[int64_t(y) * nw + x] = t;
                if (copy) copy[int64_t(y) * nw + x] = t;
            }
    });
    if (copy) FillEdfLevelBorder(g, copy, l + 1);
    FillEdfLevelBorder(g, next, l + 1);
    pool.Run([&](int worker, int workers) {
        for (int32_t y = 2 + worker; y < nh - 2; y += workers)
            for (int32_t x = 2; x < nw - 2; ++x) {
                const int64_t top = int64_t(2 * y - 2) * w + 2 * x - 2;
                s[top] = s[top + 1] = s[top + w] = s[top + w + 1] = next[int64_t(y) * nw + x];
            }
    });
    FillEdfLevelBorder(g, s, l);
    pool.Run([&](int worker, int workers) {
        for (int32_t r = 1 + worker; r < h - 1; r += workers) {
            if (energy)
                SubtractDifferenceRow<true>(a + int64_t(r) * w, s, w, r);
            else
                SubtractDifferenceRow<false>(a + int64_t(r) * w, s, w, r);
        }
    });
    FillLevelEdge(g, a, l);
}

}  // namespace

EdfGeometry EdfGeometry::For(int32_t width, int32_t height) {
    EdfGeometry g;
    g.width = width;
    g.height = height;
    g.paddedWidth = FftFriendlySize(width);
    g.paddedHeight = FftFriendlySize(height);
    g.border = std::min((g.paddedWidth - width) / 2, (g.paddedHeight - height) / 2);
    g.w[0] = g.paddedWidth + kLevelBorder;
    g.h[0] = g.paddedHeight + kLevelBorder;
    g.w[1] = g.paddedWidth / 2 + kLevelBorder;
    g.h[1] = g.paddedHeight / 2 + kLevelBorder;
    int l = 1;
    while (!(g.w[l] == kSmallestLevel && g.h[l] == kSmallestLevel) && l < kLastLevelMade) {
        g.w[l + 1] = Next(g.w[l]);
        g.h[l + 1] = Next(g.h[l]);
        ++l;
    }
    g.last = l;
    g.w[l + 1] = g.w[l];
    g.h[l + 1] = g.h[l];
    for (int k = 1; k <= l; ++k)
        g.offset[k + 1] = g.offset[k] + g.LevelSize(k);
    g.total = g.offset[l + 1] + g.LevelSize(l + 1);
    return g;
}

void StoreEdfImagePlane(const EdfGeometry& g, const uint8_t* pixels, EdfImagePlane& plane) {
    const int32_t pw = g.paddedWidth, b = g.border, w = g.width, h = g.height;
    plane.assign(size_t(g.PlaneCells()), 0);
    const size_t rowLength = EdfRowLength(w);
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* row = pixels + r * rowLength;
        uint32_t* cells = &plane[size_t(b + r) * pw + b];
        for (int32_t c = 0; c < w; ++c)
            cells[c] = uint32_t(row[3 * c]) | uint32_t(row[3 * c + 1]) << 8 | uint32_t(row[3 * c + 2]) << 16 |
                       kEdfMarkerImage << kMarkerShift;
    }
    MirrorEdfBorder(g, plane);
}

void MirrorEdfBorder(const EdfGeometry& g, EdfImagePlane& plane) {
    const int32_t pw = g.paddedWidth, ph = g.paddedHeight, b = g.border, w = g.width, h = g.height;
    auto mirrored = [](uint32_t cell) { return (cell & 0xFFFFFFu) | kEdfMarkerMirrored << kMarkerShift; };
    for (int32_t r = b; r < b + h; ++r) {
        uint32_t* row = &plane[size_t(r) * pw];
        for (int32_t c = 0; c < b; ++c)
            row[c] = mirrored(row[std::min(2 * b - c, b + w - 1)]);
        for (int32_t c = b + w; c < pw; ++c)
            row[c] = mirrored(row[std::max(2 * (b + w - 1) - c, b)]);
    }
    for (int32_t r = 0; r < ph; ++r) {
        if (r >= b && r < b + h) continue;
        const int32_t from = r < b ? std::min(2 * b - r, b + h - 1) : std::max(2 * (b + h - 1) - r, b);
        for (int32_t c = 0; c < pw; ++c)
            plane[size_t(r) * pw + c] = mirrored(plane[size_t(from) * pw + c]);
    }
}

void LoadEdfLevel0(const EdfGeometry& g, const EdfImagePlane& image, int channel, int32_t* level0,
                   EdfWorkerPool& pool) {
    const int32_t w0 = g.w[0];
    pool.Run([&](int worker, int workers) {
        for (int32_t r = worker; r < g.paddedHeight; r += workers) {
            const uint32_t* __restrict cells = image.data() + size_t(r) * g.paddedWidth;
            int32_t* __restrict out = level0 + int64_t(r + 2) * w0 + 2;
            if (channel < 0) {
                for (int32_t c = 0; c < g.paddedWidth; ++c)
                    out[c] = int32_t(((cells[c] & 0xFF) + (cells[c] >> 8 & 0xFF) + (cells[c] >> 16 & 0xFF)) /
                                     uint32_t(kChannelsPerCell));
            } else {
                const int shift = 8 * channel;
                for (int32_t c = 0; c < g.paddedWidth; ++c)
                    out[c] = int32_t(cells[c] >> shift & 0xFF) << kChannelShift;
            }
        }
    });
    FillEdfLevelBorder(g, level0, 0);
}

void FillEdfLevelBorder(const EdfGeometry& g, int32_t* a, int l) {
    const int32_t w = g.w[l], h = g.h[l];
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
    copyRow(0, 2);
    copyRow(1, 2);
    const int32_t source = tall ? h - 4 : h - 3;
    for (int32_t r = source + 1; r < h; ++r)
        copyRow(r, source);
}

void BuildEdfChannelPyramid(const EdfGeometry& g, int32_t* level0, int32_t* pyramid, int32_t* scratch,
                            EdfWorkerPool& pool) {
    int32_t* copy = pyramid + g.total;
    DecomposeLevel(g, level0, 0, pyramid + g.offset[1], copy + g.offset[1], scratch, false, pool);
    for (int l = 1; l <= g.last; ++l)
        DecomposeLevel(g, pyramid + g.offset[l], l, pyramid + g.offset[l + 1], copy + g.offset[l + 1],
                       scratch, false, pool);
}

void BuildEdfFocusPyramid(const EdfGeometry& g, int32_t* level0, int32_t* pyramid, int32_t* scratch,
                          EdfWorkerPool& pool) {
    DecomposeLevel(g, level0, 0, pyramid + g.offset[1], nullptr, scratch, true, pool);
    for (int l = 1; l <= g.last; ++l)
        DecomposeLevel(g, pyramid + g.offset[l], l, pyramid + g.offset[l + 1], nullptr, scratch, true, pool);
}

void ExpandEdfLevel(const EdfGeometry& g, const int32_t* level, int a, int32_t* e, int32_t* u, bool rounded,
                    EdfWorkerPool& pool) {
    const int32_t w = g.w[a - 1], h = g.h[a - 1], cw = g.w[a], ch = g.h[a];
    pool.Run([&](int worker, int workers) {
        for (int32_t y = 2 + worker; y < ch - 2; y += workers)
            for (int32_t x = 2; x < cw - 2; ++x) {
                const int64_t top = int64_t(2 * y - 2) * w + 2 * x - 2;
                e[top] = e[top + 1] = e[top + w] = e[top + w + 1] = level[int64_t(y) * cw + x];
            }
    });
    FillEdfLevelBorder(g, e, a - 1);
    pool.Run([&](int worker, int workers) {
        for (int32_t r = 1 + worker; r < h - 1; r += workers) {
            const int32_t* up = e + int64_t(r - 1) * w;
            int32_t* out = u + int64_t(r) * w;
            if (rounded) {
                for (int32_t c = 1; c < w - 1; ++c)
                    out[c] = RoundedDivide(BinomialAt(up, up + w, up + 2 * w, c), kChannelScale);
            } else {
                for (int32_t c = 1; c < w - 1; ++c)
                    out[c] = BinomialAt(up, up + w, up + 2 * w, c) / kChannelScale;
            }
        }
    });
    FillLevelEdge(g, u, a - 1);
}
