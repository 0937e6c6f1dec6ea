// EdfColumnFftSteps.h - the column transforms of focus-stacking method 2 on blocks of kFftLanes columns kept
// row by row (the lanes' real parts, then their imaginary parts), so that one vector holds a row of every
// column of a block: the radix stages of a self-sorting transform, the copies between row spectra and
// blocks, the filter and the cross-power. Compiled once for the baseline instruction set and once for AVX2
// (included inside each build's namespace); each lane loop is the vector the compiler makes.

constexpr int kFftLanes = kEdfFftLanes;
constexpr int kBlockRow = kEdfBlockRow;

// kVectorFloats, set by the including file, is the floats of a vector register of its instruction set.
using Floats = float __attribute__((vector_size(kVectorFloats * sizeof(float))));

inline Floats LoadFloats(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreFloats(float* p, Floats v) {
    std::memcpy(p, &v, sizeof v);
}

// A stage's twiddle for output j at position p, conjugated for the inverse.
template <bool kInverse>
struct Twiddle {
    float re, im;
    Twiddle(const float* pairs, int j)
        : re(pairs[2 * (j - 1)]), im(kInverse ? -pairs[2 * (j - 1) + 1] : pairs[2 * (j - 1) + 1]) {}
};

// The lanes of one complex value of a block row: real and imaginary parts.
struct Cell {
    Floats re, im;
};

inline Cell LoadCell(const float* row) {
    return {LoadFloats(row), LoadFloats(row + kFftLanes)};
}

inline void StoreCell(float* row, Cell c) {
    StoreFloats(row, c.re);
    StoreFloats(row + kFftLanes, c.im);
}

inline Cell operator+(Cell a, Cell b) {
    return {a.re + b.re, a.im + b.im};
}

inline Cell operator-(Cell a, Cell b) {
    return {a.re - b.re, a.im - b.im};
}

inline Cell Scaled(Cell a, float f) {
    return {a.re * f, a.im * f};
}

// Times i for the inverse, times -i for the forward transform: a quarter turn its way.
template <bool kInverse>
inline Cell Quarter(Cell a) {
    if constexpr (kInverse) return {-a.im, a.re};
    return {a.im, -a.re};
}

// Times e^(-i pi / 4) for the forward transform, e^(i pi / 4) for the inverse: an eighth of a turn.
template <bool kInverse>
inline Cell Eighth(Cell a) {
    constexpr float kHalfRoot = 0.707106781186547524400844362104849039f;
    if constexpr (kInverse) return {(a.re - a.im) * kHalfRoot, (a.re + a.im) * kHalfRoot};
    return {(a.re + a.im) * kHalfRoot, (a.im - a.re) * kHalfRoot};
}

// Turned by w, or as it is where every twiddle of the position is 1 (position 0: a turn by 1 would give the
// same values and cost a complex product).
template <bool kTurned, bool kInverse>
inline void StoreTurned(float* row, Cell c, const Twiddle<kInverse>& w) {
    if constexpr (kTurned)
        StoreCell(row, {c.re * w.re - c.im * w.im, c.re * w.im + c.im * w.re});
    else
        StoreCell(row, c);
}

// One stage of radix r: output q + s (r p + j) from inputs q + s (p + k m), for k, j < r, p < m, q < s, each
// a row of the block, every lane at once.
template <bool kInverse, bool kTurned>
void Radix2(const float* __restrict from, float* __restrict to, int m, int s,
            const float* __restrict twiddles, int first, int last) {
    const size_t in = size_t(s) * size_t(m) * kBlockRow, out = size_t(s) * kBlockRow;
    for (int p = first; p < last; ++p) {
        const Twiddle<kInverse> w1(twiddles + 2 * p, 1);
        for (int q = 0; q < s; ++q) {
            const float* a = from + size_t(q + s * p) * kBlockRow;
            float* b = to + size_t(q + 2 * s * p) * kBlockRow;
            for (int l = 0; l < kFftLanes; l += kVectorFloats) {
                const Cell a0 = LoadCell(a + l), a1 = LoadCell(a + in + l);
                StoreCell(b + l, a0 + a1);
                StoreTurned<kTurned>(b + out + l, a0 - a1, w1);
            }
        }
    }
}

template <bool kInverse, bool kTurned>
void Radix3(const float* __restrict from, float* __restrict to, int m, int s,
            const float* __restrict twiddles, int first, int last) {
    constexpr float kCos = -0.5f;
    constexpr float kSin = 0.866025403784438646763723170752936183f;
    const size_t in = size_t(s) * size_t(m) * kBlockRow, out = size_t(s) * kBlockRow;
    for (int p = first; p < last; ++p) {
        const Twiddle<kInverse> w1(twiddles + 4 * p, 1), w2(twiddles + 4 * p, 2);
        for (int q = 0; q < s; ++q) {
            const float* a = from + size_t(q + s * p) * kBlockRow;
            float* b = to + size_t(q + 3 * s * p) * kBlockRow;
            for (int l = 0; l < kFftLanes; l += kVectorFloats) {
                const Cell a0 = LoadCell(a + l), a1 = LoadCell(a + in + l), a2 = LoadCell(a + 2 * in + l);
                const Cell sum = a1 + a2;
                const Cell mid = a0 + Scaled(sum, kCos);
                const Cell turn = Quarter<kInverse>(Scaled(a1 - a2, kSin));
                StoreCell(b + l, a0 + sum);
                StoreTurned<kTurned>(b + out + l, mid + turn, w1);
                StoreTurned<kTurned>(b + 2 * out + l, mid - turn, w2);
            }
        }
    }
}

template <bool kInverse, bool kTurned>
void Radix4(const float* __restrict from, float* __restrict to, int m, int s,
            const float* __restrict twiddles, int first, int last) {
    const size_t in = size_t(s) * size_t(m) * kBlockRow, out = size_t(s) * kBlockRow;
    for (int p = first; p < last; ++p) {
        const Twiddle<kInverse> w1(twiddles + 6 * p, 1), w2(twiddles + 6 * p, 2), w3(twiddles + 6 * p, 3);
        for (int q = 0; q < s; ++q) {
            const float* a = from + size_t(q + s * p) * kBlockRow;
            float* b = to + size_t(q + 4 * s * p) * kBlockRow;
            for (int l = 0; l < kFftLanes; l += kVectorFloats) {
                const Cell a0 = LoadCell(a + l), a1 = LoadCell(a + in + l);
                const Cell a2 = LoadCell(a + 2 * in + l), a3 = LoadCell(a + 3 * in + l);
                const Cell t0 = a0 + a2, t1 = a0 - a2, t2 = a1 + a3, t3 = Quarter<kInverse>(a1 - a3);
                StoreCell(b + l, t0 + t2);
                StoreTurned<kTurned>(b + out + l, t1 + t3, w1);
                StoreTurned<kTurned>(b + 2 * out + l, t0 - t2, w2);
                StoreTurned<kTurned>(b + 3 * out + l, t1 - t3, w3);
            }
        }
    }
}

template <bool kInverse, bool kTurned>
void Radix5(const float* __restrict from, float* __restrict to, int m, int s,
            const float* __restrict twiddles, int first, int last) {
    constexpr float kCos1 = 0.309016994374947424102293417182819059f;
    constexpr float kCos2 = -0.809016994374947424102293417182819059f;
    constexpr float kSin1 = 0.951056516295153572116439333379382143f;
    constexpr float kSin2 = 0.587785252292473129168705954639072769f;
    const size_t in = size_t(s) * size_t(m) * kBlockRow, out = size_t(s) * kBlockRow;
    for (int p = first; p < last; ++p) {
        const float* pairs = twiddles + 8 * p;
        const Twiddle<kInverse> w1(pairs, 1), w2(pairs, 2), w3(pairs, 3), w4(pairs, 4);
        for (int q = 0; q < s; ++q) {
            const float* a = from + size_t(q + s * p) * kBlockRow;
            float* b = to + size_t(q + 5 * s * p) * kBlockRow;
            for (int l = 0; l < kFftLanes; l += kVectorFloats) {
                const Cell a0 = LoadCell(a + l), a1 = LoadCell(a + in + l), a2 = LoadCell(a + 2 * in + l);
                const Cell a3 = LoadCell(a + 3 * in + l), a4 = LoadCell(a + 4 * in + l);
                const Cell s1 = a1 + a4, s2 = a2 + a3, d1 = a1 - a4, d2 = a2 - a3;
                const Cell m1 = a0 + Scaled(s1, kCos1) + Scaled(s2, kCos2);
                const Cell m2 = a0 + Scaled(s1, kCos2) + Scaled(s2, kCos1);
                // The sine sums turned by a quarter.
                const Cell t1 = Quarter<kInverse>(Scaled(d1, kSin1) + Scaled(d2, kSin2));
                const Cell t2 = Quarter<kInverse>(Scaled(d1, kSin2) - Scaled(d2, kSin1));
                StoreCell(b + l, a0 + s1 + s2);
                StoreTurned<kTurned>(b + out + l, m1 + t1, w1);
                StoreTurned<kTurned>(b + 2 * out + l, m2 + t2, w2);
                StoreTurned<kTurned>(b + 3 * out + l, m2 - t2, w3);
                StoreTurned<kTurned>(b + 4 * out + l, m1 - t1, w4);
            }
        }
    }
}

// Radix 8 as two radix-4 transforms of the even and the odd inputs, the odd ones turned by eighths.
// kGroups, when not 0, is s known beforehand: with one group (a first stage) each position's twiddles serve
// one butterfly, and the compiler no longer keeps them aside for more.
template <bool kInverse, bool kTurned, int kGroups = 0>
void Radix8(const float* __restrict from, float* __restrict to, int m, int groups,
            const float* __restrict twiddles, int first, int last) {
    const int s = kGroups ? kGroups : groups;
    const size_t in = size_t(s) * size_t(m) * kBlockRow, out = size_t(s) * kBlockRow;
    for (int p = first; p < last; ++p) {
        const float* pairs = twiddles + 14 * p;
        const Twiddle<kInverse> w1(pairs, 1), w2(pairs, 2), w3(pairs, 3), w4(pairs, 4), w5(pairs, 5),
            w6(pairs, 6), w7(pairs, 7);
        for (int q = 0; q < s; ++q) {
            const float* a = from + size_t(q + s * p) * kBlockRow;
            float* b = to + size_t(q + 8 * s * p) * kBlockRow;
            for (int l = 0; l < kFftLanes; l += kVectorFloats) {
                const Cell a0 = LoadCell(a + l), a2 = LoadCell(a + 2 * in + l);
                const Cell a4 = LoadCell(a + 4 * in + l), a6 = LoadCell(a + 6 * in + l);
                const Cell e0 = a0 + a4, e1 = a0 - a4, e2 = a2 + a6, e3 = Quarter<kInverse>(a2 - a6);
                const Cell even0 = e0 + e2, even1 = e1 + e3, even2 = e0 - e2, even3 = e1 - e3;
                const Cell a1 = LoadCell(a + in + l), a3 = LoadCell(a + 3 * in + l);
                const Cell a5 = LoadCell(a + 5 * in + l), a7 = LoadCell(a + 7 * in + l);
                const Cell o0 = a1 + a5, o1 = a1 - a5, o2 = a3 + a7, o3 = Quarter<kInverse>(a3 - a7);
                const Cell odd0 = o0 + o2, odd1 = Eighth<kInverse>(o1 + o3);
                const Cell odd2 = Quarter<kInverse>(o0 - o2),
                           odd3 = Quarter<kInverse>(Eighth<kInverse>(o1 - o3));
                StoreCell(b + l, even0 + odd0);
                StoreTurned<kTurned>(b + out + l, even1 + odd1, w1);
                StoreTurned<kTurned>(b + 2 * out + l, even2 + odd2, w2);
                StoreTurned<kTurned>(b + 3 * out + l, even3 + odd3, w3);
                StoreTurned<kTurned>(b + 4 * out + l, even0 - odd0, w4);
                StoreTurned<kTurned>(b + 5 * out + l, even1 - odd1, w5);
                StoreTurned<kTurned>(b + 6 * out + l, even2 - odd2, w6);
                StoreTurned<kTurned>(b + 7 * out + l, even3 - odd3, w7);
            }
        }
    }
}

template <bool kInverse, bool kTurned>
void PositionsIn(int radix, const float* from, float* to, int m, int s, const float* twiddles, int first,
                 int last) {
    switch (radix) {
        case 2:
            return Radix2<kInverse, kTurned>(from, to, m, s, twiddles, first, last);
        case 3:
            return Radix3<kInverse, kTurned>(from, to, m, s, twiddles, first, last);
        case 4:
            return Radix4<kInverse, kTurned>(from, to, m, s, twiddles, first, last);
        case 8:
            if (s == 1) return Radix8<kInverse, kTurned, 1>(from, to, m, s, twiddles, first, last);
            return Radix8<kInverse, kTurned>(from, to, m, s, twiddles, first, last);
        default:
            return Radix5<kInverse, kTurned>(from, to, m, s, twiddles, first, last);
    }
}

// Position 0 untwiddled, the others turned.
template <bool kInverse>
void StageIn(int radix, const float* from, float* to, int m, int s, const float* twiddles) {
    PositionsIn<kInverse, false>(radix, from, to, m, s, twiddles, 0, 1);
    PositionsIn<kInverse, true>(radix, from, to, m, s, twiddles, 1, m);
}

void ColumnStage(int radix, bool inverse, const float* from, float* to, int m, int s, const float* twiddles) {
    if (inverse)
        StageIn<true>(radix, from, to, m, s, twiddles);
    else
        StageIn<false>(radix, from, to, m, s, twiddles);
}

// A square tile of kVectorFloats rows of as many floats, `fromStride` floats apart, written transposed into
// rows `toStride` apart. (A template, so that only the shuffles of the build's vector width are compiled.)
template <typename V = Floats>
inline void TransposeTile(const float* from, size_t fromStride, float* to, size_t toStride) {
    if constexpr (sizeof(V) == 8 * sizeof(float)) {
        V r[8], t[8], u[8];
        for (int i = 0; i < 8; ++i)
            r[i] = LoadFloats(from + size_t(i) * fromStride);
        for (int i = 0; i < 8; i += 2) {
            t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
            t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
        }
        for (int i = 0; i < 8; i += 4)
            for (int j = 0; j < 2; ++j) {
                u[i + 2 * j] = __builtin_shufflevector(t[i + j], t[i + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
                u[i + 2 * j + 1] =
                    __builtin_shufflevector(t[i + j], t[i + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            }
        for (int i = 0; i < 4; ++i) {
            StoreFloats(to + size_t(i) * toStride,
                        __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11));
            StoreFloats(to + size_t(i + 4) * toStride,
                        __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15));
        }
    } else {
        V r[4], t[4];
        for (int i = 0; i < 4; ++i)
            r[i] = LoadFloats(from + size_t(i) * fromStride);
        for (int i = 0; i < 4; i += 2) {
            t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 4, 1, 5);
            t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 6, 3, 7);
        }
        StoreFloats(to, __builtin_shufflevector(t[0], t[2], 0, 1, 4, 5));
        StoreFloats(to + toStride, __builtin_shufflevector(t[0], t[2], 2, 3, 6, 7));
        StoreFloats(to + 2 * toStride, __builtin_shufflevector(t[1], t[3], 0, 1, 4, 5));
        StoreFloats(to + 3 * toStride, __builtin_shufflevector(t[1], t[3], 2, 3, 6, 7));
    }
}

// kFftLanes rows of `length` floats (`rowStride` apart) into lanes: value c of row l to lanes[c * laneStride
// + l].
void RowsIntoLanes(const float* __restrict rows, size_t rowStride, int length, float* __restrict lanes,
                   size_t laneStride) {
    int c = 0;
    for (; c + kVectorFloats <= length; c += kVectorFloats)
        for (int l = 0; l < kFftLanes; l += kVectorFloats)
            TransposeTile(rows + size_t(l) * rowStride + size_t(c), rowStride,
                          lanes + size_t(c) * laneStride + size_t(l), laneStride);
    for (; c < length; ++c)
        for (int l = 0; l < kFftLanes; ++l)
            lanes[size_t(c) * laneStride + size_t(l)] = rows[size_t(l) * rowStride + size_t(c)];
}

// The way back.
void LanesIntoRows(const float* __restrict lanes, size_t laneStride, int length, float* __restrict rows,
                   size_t rowStride) {
    int c = 0;
    for (; c + kVectorFloats <= length; c += kVectorFloats)
        for (int l = 0; l < kFftLanes; l += kVectorFloats)
            TransposeTile(lanes + size_t(c) * laneStride + size_t(l), laneStride,
                          rows + size_t(l) * rowStride + size_t(c), rowStride);
    for (; c < length; ++c)
        for (int l = 0; l < kFftLanes; ++l)
            rows[size_t(l) * rowStride + size_t(c)] = lanes[size_t(c) * laneStride + size_t(l)];
}

// The rows of a block a copy between lanes and blocks asks for this many blocks ahead: each block's rows lie
// a block apart from the last one's, where the processor's own prefetching does not look.
constexpr int kPrefetchBlocks = 4;

// A block's kFftLanes rows of lanes (row k: frequency k of every image row), kBlockRow floats apart, into
// its rows `to` onwards (each row: one image row's frequencies).
inline void TileIntoBlock(const float* __restrict from, float* __restrict to) {
    for (int part = 0; part < kBlockRow; part += kFftLanes)
        for (int k = 0; k < kFftLanes; k += kVectorFloats)
            for (int l = 0; l < kFftLanes; l += kVectorFloats)
                TransposeTile(from + size_t(k) * kBlockRow + size_t(part + l), kBlockRow,
                              to + size_t(l) * kBlockRow + size_t(part + k), kBlockRow);
}

// Asks for the rows of the block kPrefetchBlocks ahead of `rows`, `write` when they are to be written.
inline void PrefetchBlockAhead(const float* rows, size_t blockStride, bool write) {
    for (int r = 0; r < kFftLanes; ++r) {
        const float* at = rows + size_t(kPrefetchBlocks) * blockStride + size_t(r) * kBlockRow;
        if (write)
            __builtin_prefetch(at, 1);
        else
            __builtin_prefetch(at);
    }
}

// Spectra of kFftLanes image rows in lanes (row k of `lanes`: frequency k of every image row) into rows `top`
// to top + kFftLanes - 1 of the column blocks, kFftLanes frequencies a block; `lanes` holds a row for every
// lane of the last block.
void LanesIntoBlocks(const float* __restrict lanes, int columns, float* __restrict blocks, size_t blockStride,
                     int top) {
    for (int x = 0, block = 0; x < columns; x += kFftLanes, ++block) {
        float* to = blocks + size_t(block) * blockStride + size_t(top) * kBlockRow;
        if (x + kPrefetchBlocks * kFftLanes < columns) PrefetchBlockAhead(to, blockStride, true);
        TileIntoBlock(lanes + size_t(x) * kBlockRow, to);
    }
}

// The way back: rows `top` onwards of the blocks into frequency rows of `lanes`.
void BlocksIntoLanes(const float* __restrict blocks, size_t blockStride, int top, int columns,
                     float* __restrict lanes) {
    for (int x = 0, block = 0; x < columns; x += kFftLanes, ++block) {
        const float* from = blocks + size_t(block) * blockStride + size_t(top) * kBlockRow;
        float* to = lanes + size_t(x) * kBlockRow;
        if (x + kPrefetchBlocks * kFftLanes < columns) PrefetchBlockAhead(from, blockStride, false);
        for (int part = 0; part < kBlockRow; part += kFftLanes)
            for (int l = 0; l < kFftLanes; l += kVectorFloats)
                for (int k = 0; k < kFftLanes; k += kVectorFloats)
                    TransposeTile(from + size_t(l) * kBlockRow + size_t(part + k), kBlockRow,
                                  to + size_t(k) * kBlockRow + size_t(part + l), kBlockRow);
    }
}

inline Cell Conjugate(Cell a) {
    return {a.re, -a.im};
}

// The spectrum of real rows of 2 `half` values, from the transform z of their even values as real parts and
// odd values as imaginary parts: frequencies 0 to half, E + (-sin - i cos) D with E and D the half sum and
// half difference of z[k] and the conjugate of z[half - k]; `turns` holds cos and sin of 2 pi k / (2 half).
// Written straight into the column blocks as LanesIntoBlocks writes them, a block's frequencies at a time,
// the lanes past frequency half zero.
void UnpackIntoBlocks(const float* __restrict z, int half, const float* __restrict turns,
                      float* __restrict blocks, size_t blockStride, int top) {
    alignas(64) float tile[kFftLanes * kBlockRow];
    const int columns = half + 1;
    for (int x = 0, block = 0; x < columns; x += kFftLanes, ++block) {
        float* to = blocks + size_t(block) * blockStride + size_t(top) * kBlockRow;
        if (x + kPrefetchBlocks * kFftLanes < columns) PrefetchBlockAhead(to, blockStride, true);
        for (int i = 0; i < kFftLanes; ++i) {
            const int k = x + i;
            float* cell = tile + size_t(i) * kBlockRow;
            if (k > half) {
                std::fill_n(cell, kBlockRow, 0.0f);
                continue;
            }
            const float* a = z + size_t(k % half) * kBlockRow;
            const float* b = z + size_t((half - k) % half) * kBlockRow;
            const float c = turns[2 * k], s = turns[2 * k + 1];
            for (int l = 0; l < kFftLanes; l += kVectorFloats) {
                const Cell ak = LoadCell(a + l), bk = Conjugate(LoadCell(b + l));
                const Cell e = Scaled(ak + bk, 0.5f), d = Scaled(ak - bk, 0.5f);
                StoreCell(cell + l, {e.re - s * d.re + c * d.im, e.im - c * d.re - s * d.im});
            }
        }
        TileIntoBlock(tile, to);
    }
}

// The way back, unscaled: frequencies 0 to half - 1 of the packed transform from frequencies 0 to half of the
// real rows' spectrum, whose zero and last frequencies count as real.
void PackHalfSpectrum(const float* __restrict x, int half, const float* __restrict turns,
                      float* __restrict z) {
    for (int k = 0; k < half; ++k) {
        const float* a = x + size_t(k) * kBlockRow;
        const float* b = x + size_t(half - k) * kBlockRow;
        const float c = turns[2 * k], s = turns[2 * k + 1];
        float* to = z + size_t(k) * kBlockRow;
        for (int l = 0; l < kFftLanes; l += kVectorFloats) {
            Cell ak = LoadCell(a + l), bk = Conjugate(LoadCell(b + l));
            if (k == 0) ak.im = bk.im = Floats{};
            const Cell sum = ak + bk, d = ak - bk;
            StoreCell(to + l, {sum.re - s * d.re - c * d.im, sum.im + c * d.re - s * d.im});
        }
    }
}

// The whole spectrum of real rows of odd `length` from its frequencies 0 to length / 2: the others are
// their conjugates, frequency zero real.
void MirrorSpectrum(float* lanes, int length) {
    for (int l = 0; l < kFftLanes; ++l)
        lanes[kFftLanes + l] = 0;
    for (int k = 1; 2 * k < length; ++k) {
        const float* from = lanes + size_t(k) * kBlockRow;
        float* to = lanes + size_t(length - k) * kBlockRow;
        for (int l = 0; l < kFftLanes; l += kVectorFloats)
            StoreCell(to + l, Conjugate(LoadCell(from + l)));
    }
}

// Every cell of `rows` block rows times the gain times its filter value (kFftLanes a row).
void FilterBlock(const float* __restrict filter, float gain, float* __restrict block, int rows) {
    for (int y = 0; y < rows; ++y) {
        float* row = block + size_t(y) * kBlockRow;
        for (int l = 0; l < kFftLanes; ++l) {
            const float f = gain * filter[size_t(y) * kFftLanes + l];
            row[l] *= f;
            row[l + kFftLanes] *= f;
        }
    }
}

// The normalised cross-power of `rows` block rows against the reference's, whose cells are already of unit
// magnitude (or zero): the reference times the conjugate of the cell over the cell's magnitude. Normalising
// the cell instead of the product keeps the squares far from the float range's end, so floats do.
void CrossPowerBlock(const float* __restrict reference, float* __restrict block, int rows) {
    constexpr float kTiny = float(DBL_EPSILON);
    for (int y = 0; y < rows; ++y) {
        const float* ref = reference + size_t(y) * kBlockRow;
        float* cells = block + size_t(y) * kBlockRow;
        for (int l = 0; l < kFftLanes; ++l) {
            const float r0 = ref[l], r1 = ref[l + kFftLanes];
            const float s0 = cells[l], s1 = cells[l + kFftLanes];
            const float scale = 1.0f / (std::sqrt(s0 * s0 + s1 * s1) + kTiny);
            const float u0 = s0 * scale, u1 = s1 * scale;
            cells[l] = r0 * u0 + r1 * u1;
            cells[l + kFftLanes] = r1 * u0 - r0 * u1;
        }
    }
}
