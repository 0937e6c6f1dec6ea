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

// The difference kernel of the decomposition, rows above, same and below; sum 16.
constexpr int32_t kDifference[3][3] = {{0, 2, 2}, {2, 4, 2}, {1, 2, 1}};
// The binomial kernel of the expansion; sum 16.
constexpr int32_t kBinomial[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};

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

int32_t Kernel(const int32_t (&k)[3][3], const int32_t* s, int32_t w, int32_t r, int32_t c) {
    int32_t sum = 0;
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            sum += k[dy][dx] * s[int64_t(r + dy - 1) * w + c + dx - 1];
    return sum;
}

int32_t RoundedDivide(int32_t v, int32_t d) {
    return v >= 0 ? (v + d / 2) / d : -((-v + d / 2) / d);
}

// S: 5 by 5 box mean of level a (running sum along each row).
void BoxBlur(const EdfGeometry& g, const int32_t* a, int l, int32_t* s, EdfWorkerPool& pool) {
    const int32_t w = g.w[l], h = g.h[l];
    pool.Run([&](int worker, int workers) {
        for (int32_t r = kBoxRadius + worker; r < h - kBoxRadius; r += workers) {
            auto column = [&](int32_t c) {
                int32_t sum = 0;
                for (int dy = -kBoxRadius; dy <= kBoxRadius; ++dy)
                    sum += a[int64_t(r + dy) * w + c];
                return sum;
            };
            int32_t sum = 0;
            for (int32_t c = 0; c < 2 * kBoxRadius; ++c)
                sum += column(c);
            for (int32_t c = kBoxRadius; c < w - kBoxRadius; ++c) {
                sum += column(c + kBoxRadius);
                s[int64_t(r) * w + c] = (sum + kBoxCells / 2) / kBoxCells;
                sum -= column(c - kBoxRadius);
            }
        }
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
        for (int32_t r = 1 + worker; r < h - 1; r += workers)
            for (int32_t c = 1; c < w - 1; ++c) {
                int32_t& v = a[int64_t(r) * w + c];
                v -= Kernel(kDifference, s, w, r, c) / kChannelScale;
                if (energy) v *= v;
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
        for (int32_t r = worker; r < g.paddedHeight; r += workers)
            for (int32_t c = 0; c < g.paddedWidth; ++c) {
                const uint32_t cell = image[size_t(r) * g.paddedWidth + c];
                int32_t v;
                if (channel < 0)
                    v = int32_t((cell & 0xFF) + (cell >> 8 & 0xFF) + (cell >> 16 & 0xFF)) / kChannelsPerCell;
                else
                    v = int32_t(cell >> (8 * channel) & 0xFF) << kChannelShift;
                level0[int64_t(r + 2) * w0 + c + 2] = v;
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
        for (int32_t r = 1 + worker; r < h - 1; r += workers)
            for (int32_t c = 1; c < w - 1; ++c)
                u[int64_t(r) * w + c] = rounded ? RoundedDivide(Kernel(kBinomial, e, w, r, c), kChannelScale)
                                                : Kernel(kBinomial, e, w, r, c) / kChannelScale;
    });
    FillLevelEdge(g, u, a - 1);
}
