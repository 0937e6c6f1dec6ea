// DemosaicEdgeByteRows.h - the edge-directed demosaic's rows for 8-bit samples, written once over the vector
// operations of a lane set (AVX2 or AVX-512): each load of a run of columns splits into its even and its odd
// columns as 16-bit lanes, so green sites and red or blue sites each run only their own formula and green is
// estimated at red and blue sites only. Gives the plain loop's bits.
#pragma once

// Included only by DemosaicEdgeByteAvx2.cpp and DemosaicEdgeByteAvx512.cpp, inside their target regions.
// `Lanes` gives the vector type V (16-bit lanes), the mask type M of its comparisons, kRun (the columns one
// load holds) and the operations used below.

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicEdgeRows.h"

namespace zv {
namespace {

// Columns at + O, at + O + 2, ... (kRun / 2 of them) as 16-bit lanes (`at` at an even column): a load of
// every other byte where the lanes have one, else a load and the low or high bytes of its lanes.
template <typename Lanes, int O>
[[gnu::always_inline]] inline typename Lanes::V EdgeColumns(const uint8_t* at) {
    if constexpr (Lanes::kLoadsEveryOtherByte) {
        return Lanes::LoadEveryOtherByte(at + O);
    } else if constexpr ((O & 1) == 0) {
        return Lanes::LowBytes(Lanes::Load(at + O));
    } else {
        return Lanes::HighBytes(Lanes::Load(at + O - 1));
    }
}

template <typename Lanes>
[[gnu::always_inline]] inline typename Lanes::V EdgeAbsDiff(typename Lanes::V a, typename Lanes::V b) {
    return Lanes::Abs(Lanes::Sub(a, b));
}

template <typename Lanes>
[[gnu::always_inline]] inline typename Lanes::V EdgeTwice(typename Lanes::V v) {
    return Lanes::Add(v, v);
}

// v limited to 0..max, or only from above where the lanes' join limits its samples to 0..255 anyway, and not
// at all where that is the whole range (`FullRange`).
template <typename Lanes, bool FullRange = false>
[[gnu::always_inline]] inline typename Lanes::V EdgeLimit(typename Lanes::V v, typename Lanes::V max) {
    if constexpr (Lanes::kJoinSaturates && FullRange) return v;
    if constexpr (Lanes::kJoinSaturates) return Lanes::Min(v, max);
    return Lanes::Max(Lanes::Zero(), Lanes::Min(v, max));
}

// EdgeGuidedLane on every lane. With x = a - gA and y = gB - a, a lies strictly between gA and gB when x and
// y share a strict sign, that is when |x + y| (the span gB - gA) exceeds |x - y| (2a - gA - gB, which the
// mean needs anyway). The quotient x (pB - pA) / span then truncates toward zero as the plain loop's does.
template <typename Lanes, bool FullRange = false>
[[gnu::always_inline]] inline typename Lanes::V EdgeGuided(typename Lanes::V a, typename Lanes::V gA,
                                                           typename Lanes::V gB, typename Lanes::V pA,
                                                           typename Lanes::V pB, typename Lanes::V max) {
    using V = typename Lanes::V;
    const V rise = Lanes::Sub(a, gA);
    const V span = Lanes::Sub(gB, gA);
    const V twiceOff = Lanes::Sub(EdgeTwice<Lanes>(rise), span);
    const V offMagnitude = Lanes::Abs(twiceOff);
    const auto monotonic = Lanes::Greater(Lanes::Abs(span), offMagnitude);
    // Lanes outside the monotonic case are dropped below, so a zero span there (a quotient of no value,
    // under the processor's default masked exceptions) costs nothing.
    const V linear = Lanes::Add(pA, Lanes::Quotient(rise, Lanes::Sub(pB, pA), span));
    // (2a - gA - gB) / 4 truncated toward zero: the quarter of its magnitude with its sign.
    const V d = Lanes::NegateWhereNegative(Lanes::template ShiftRight<2>(offMagnitude), twiceOff);
    const V mean = Lanes::Add(d, Lanes::template ShiftRight<1>(Lanes::Add(pA, pB)));
    return EdgeLimit<Lanes, FullRange>(Lanes::Pick(monotonic, linear, mean), max);
}

// Steps of kRun columns from column 2, the last one moved back (to an even column) so that it ends at width -
// 3 or, in a row of odd width, one column before; it repeats a few columns with the same values. Returns the
// column after the last step's. Needs width >= kRun + 4.
template <typename Lanes, typename Step>
[[gnu::always_inline]] inline int EdgeEachRun(int width, Step step) {
    const int last = (width - 3 - (Lanes::kRun - 1)) & ~1;
    int c = 2;
    for (; c + Lanes::kRun < last; c += 2 * Lanes::kRun) {
        step(c);
        step(c + Lanes::kRun);
    }
    for (; c < last; c += Lanes::kRun)
        step(c);
    step(last);
    return last + Lanes::kRun;
}

// How far ahead of a step the green rows ask for the raw row they read first.
constexpr int kEdgePrefetchAhead = 512;

// Green estimates at the row's red or blue columns (those of parity `Colour`); the green columns get 0.
template <typename Lanes, int Colour>
void EdgeByteGreenRow(const uint8_t* const raw[5], int width, int max, uint8_t* green) {
    using V = typename Lanes::V;
    const V limit = Lanes::Set(static_cast<int16_t>(max));
    // The rows held in locals: the stores could alias the pointer array, which would be read again each step.
    const uint8_t *up2 = raw[0], *up = raw[1], *mid = raw[2], *down = raw[3], *down2 = raw[4];
    const int rest = EdgeEachRun<Lanes>(
        width, [&](int c) __attribute__((always_inline)) {
            const uint8_t* row = mid + c;
            // Row r + 2 is read here first: asked for ahead, as the steps alone stall on it.
            __builtin_prefetch(down2 + c + kEdgePrefetchAhead);
            const V own = EdgeColumns<Lanes, Colour>(row);
            const V n1 = EdgeColumns<Lanes, Colour>(up + c), n2 = EdgeColumns<Lanes, Colour>(up2 + c);
            const V s1 = EdgeColumns<Lanes, Colour>(down + c), s2 = EdgeColumns<Lanes, Colour>(down2 + c);
            const V w1 = EdgeColumns<Lanes, Colour - 1>(row), w2 = EdgeColumns<Lanes, Colour - 2>(row);
            const V e1 = EdgeColumns<Lanes, Colour + 1>(row), e2 = EdgeColumns<Lanes, Colour + 2>(row);
            // North, east, west and south are 2 |n2 - own| + |s1 - n1|, |e1 - w1| + 2 |own - e2|, the same
            // with w2, and 2 |own - s2| + |s1 - n1|: north and south differ only in their far terms, as east
            // and west do, so the better of each pair is the one with the smaller far term (north, east on
            // ties), and the pairs' better ones are compared once.
            const V toN2 = EdgeAbsDiff<Lanes>(n2, own), toS2 = EdgeAbsDiff<Lanes>(own, s2);
            const V toE2 = EdgeAbsDiff<Lanes>(own, e2), toW2 = EdgeAbsDiff<Lanes>(own, w2);
            const auto south = Lanes::Greater(toN2, toS2);
            const auto west = Lanes::Greater(toE2, toW2);
            const V vertical =
                Lanes::Add(EdgeTwice<Lanes>(Lanes::Min(toN2, toS2)), EdgeAbsDiff<Lanes>(s1, n1));
            const V horizontalGradient =
                Lanes::Add(EdgeTwice<Lanes>(Lanes::Min(toE2, toW2)), EdgeAbsDiff<Lanes>(e1, w1));
            // The first smallest in the order north, east, west, south: east or west where theirs is smaller,
            // or equal while south is the vertical one. Doubled with 1 for south, the vertical gradient is
            // above the doubled horizontal one exactly then.
            const auto horizontal = Lanes::Greater(Lanes::AddOneWhere(south, EdgeTwice<Lanes>(vertical)),
                                                   EdgeTwice<Lanes>(horizontalGradient));
            // The chosen neighbour n1, e1, w1 or s1 counts three times, the opposite one, the site and the
            // far one (n2, e2, w2 or s2) with -1 once.
            const V near = Lanes::Pick(horizontal, Lanes::Pick(west, w1, e1), Lanes::Pick(south, s1, n1));
            const V far = Lanes::Pick(horizontal, Lanes::Pick(west, w2, e2), Lanes::Pick(south, s2, n2));
            const V pair = Lanes::Pick(horizontal, Lanes::Add(w1, e1), Lanes::Add(n1, s1));
            const V sum = Lanes::Sub(Lanes::Add(Lanes::Add(EdgeTwice<Lanes>(near), pair), own), far);
            // A negative sum's quarter, truncated toward zero, is limited to 0 anyway: the quarter of the sum
            // raised to 0 gives the same.
            const V zero = Lanes::Zero();
            const V estimates = Lanes::Min(Lanes::template ShiftRight<2>(Lanes::Max(sum, zero)), limit);
            Lanes::Store(green + c,
                         Colour == 0 ? Lanes::Join(estimates, zero) : Lanes::Join(zero, estimates));
        });
    EdgeGreenRowBody(raw, rest, width, max, green);
}

// Columns 2..width - 3 of a row whose green sites are the columns of parity `Green`: as 3-sample pixels at
// `out` (column 2) in the order own, green, other or other, green, own, or as the three planes when `Pixels`
// is off. The last column of a row of odd width goes through the plain loop's body, into the planes.
template <typename Lanes, int Green, bool Pixels, bool OwnFirst, bool FullRange>
void EdgeByteOutputRow(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                       uint8_t* const planes[3], uint8_t* out) {
    using V = typename Lanes::V;
    constexpr int kColour = 1 - Green;
    const V limit = Lanes::Set(static_cast<int16_t>(max));
    const typename Lanes::Shuffles shuffles;
    // The rows held in locals: the stores could alias the pointer arrays, which would be read again each
    // step.
    const uint8_t *rawUp2 = raw[0], *rawUp = raw[1], *rawRow = raw[2], *rawDown = raw[3], *rawDown2 = raw[4];
    const uint8_t *greenUp = green[0], *greenRow = green[1], *greenDown = green[2];
    const int rest = EdgeEachRun<Lanes>(
        width, [&](int c) __attribute__((always_inline)) {
            const uint8_t* up2 = rawUp2 + c;
            const uint8_t* up = rawUp + c;
            const uint8_t* row = rawRow + c;
            const uint8_t* down = rawDown + c;
            const uint8_t* down2 = rawDown2 + c;
            const uint8_t* gUp = greenUp + c;
            const uint8_t* gRow = greenRow + c;
            const uint8_t* gDown = greenDown + c;
            // Green sites: the row's colour between left and right, the other colour between up and down.
            const V sampleG = EdgeColumns<Lanes, Green>(row);
            const V across = EdgeGuided<Lanes, FullRange>(
                sampleG, EdgeColumns<Lanes, Green - 1>(gRow), EdgeColumns<Lanes, Green + 1>(gRow),
                EdgeColumns<Lanes, Green - 1>(row), EdgeColumns<Lanes, Green + 1>(row), limit);
            const V otherG = EdgeGuided<Lanes, FullRange>(
                sampleG, EdgeColumns<Lanes, Green>(gUp), EdgeColumns<Lanes, Green>(gDown),
                EdgeColumns<Lanes, Green>(up), EdgeColumns<Lanes, Green>(down), limit);
            // Red or blue sites: the other colour along the diagonal with the smaller gradient.
            const V sample = EdgeColumns<Lanes, kColour>(row);
            const V g = EdgeColumns<Lanes, kColour>(gRow);
            const V gUpLeft = EdgeColumns<Lanes, kColour - 1>(gUp);
            const V gUpRight = EdgeColumns<Lanes, kColour + 1>(gUp);
            const V gDownLeft = EdgeColumns<Lanes, kColour - 1>(gDown);
            const V gDownRight = EdgeColumns<Lanes, kColour + 1>(gDown);
            const V upLeft = EdgeColumns<Lanes, kColour - 1>(up);
            const V upRight = EdgeColumns<Lanes, kColour + 1>(up);
            const V downLeft = EdgeColumns<Lanes, kColour - 1>(down);
            const V downRight = EdgeColumns<Lanes, kColour + 1>(down);
            // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
            const auto abs = [&](V a, V b) __attribute__((always_inline)) {
                return EdgeAbsDiff<Lanes>(a, b);
            };
            const V anti =
                Lanes::Add(Lanes::Add(Lanes::Add(abs(sample, EdgeColumns<Lanes, kColour - 2>(down2)),
                                                 abs(EdgeColumns<Lanes, kColour + 2>(up2), sample)),
                                      abs(downLeft, upRight)),
                           Lanes::Add(abs(gUpRight, g), abs(gDownLeft, g)));
            const V diag =
                Lanes::Add(Lanes::Add(Lanes::Add(abs(sample, EdgeColumns<Lanes, kColour + 2>(down2)),
                                                 abs(EdgeColumns<Lanes, kColour - 2>(up2), sample)),
                                      abs(upLeft, downRight)),
                           Lanes::Add(abs(gDownRight, g), abs(gUpLeft, g)));
            const auto alongDiag = Lanes::Greater(anti, diag);
            const V otherC = EdgeGuided<Lanes, FullRange>(
                g, Lanes::Pick(alongDiag, gUpLeft, gUpRight), Lanes::Pick(alongDiag, gDownRight, gDownLeft),
                Lanes::Pick(alongDiag, upLeft, upRight), Lanes::Pick(alongDiag, downRight, downLeft), limit);
            const auto join = [&](V greenLanes, V colourLanes) __attribute__((always_inline)) {
                return Green == 0 ? Lanes::Join(greenLanes, colourLanes)
                                  : Lanes::Join(colourLanes, greenLanes);
            };
            const V own = join(across, sample);
            const V mid = join(sampleG, g);
            const V other = join(otherG, otherC);
            if constexpr (Pixels) {
                Lanes::StorePixels(shuffles, OwnFirst ? own : other, mid, OwnFirst ? other : own,
                                   out + 3 * (c - 2));
            } else {
                Lanes::Store(planes[0] + c, own);
                Lanes::Store(planes[1] + c, mid);
                Lanes::Store(planes[2] + c, other);
            }
        });
    EdgeOutputRowBody(raw, green, rest, width, max, Green, planes[0], planes[1], planes[2]);
    if constexpr (Pixels) {
        const uint8_t* first = OwnFirst ? planes[0] : planes[2];
        const uint8_t* last = OwnFirst ? planes[2] : planes[0];
        for (int c = rest; c <= width - 3; ++c) {
            uint8_t* px = out + 3 * (c - 2);
            px[0] = first[c];
            px[1] = planes[1][c];
            px[2] = last[c];
        }
    }
}

// The row's build for its sample order (planes always come as own, green, other) and, where the join limits
// the samples, for the whole 8-bit range.
template <typename Lanes, int Green, bool Pixels, bool OwnFirst>
void EdgeByteOutputRange(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                         uint8_t* const planes[3], uint8_t* out) {
    if constexpr (Lanes::kJoinSaturates) {
        if (max == UINT8_MAX)
            return EdgeByteOutputRow<Lanes, Green, Pixels, OwnFirst, true>(raw, green, width, max, planes,
                                                                           out);
    }
    EdgeByteOutputRow<Lanes, Green, Pixels, OwnFirst, false>(raw, green, width, max, planes, out);
}

template <typename Lanes, int Green, bool Pixels>
void EdgeByteOutputOrder(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                         bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    if constexpr (Pixels) {
        if (!ownFirst)
            return EdgeByteOutputRange<Lanes, Green, true, false>(raw, green, width, max, planes, out);
    }
    EdgeByteOutputRange<Lanes, Green, Pixels, true>(raw, green, width, max, planes, out);
}

template <typename Lanes, bool Pixels>
void EdgeByteOutput(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                    int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    if (greenParity == 0)
        return EdgeByteOutputOrder<Lanes, 0, Pixels>(raw, green, width, max, ownFirst, planes, out);
    EdgeByteOutputOrder<Lanes, 1, Pixels>(raw, green, width, max, ownFirst, planes, out);
}

}  // namespace
}  // namespace zv
