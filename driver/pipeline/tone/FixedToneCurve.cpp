// FixedToneCurve.cpp - the fixed tone curve's knots and the monotone cubic through them.
#include "driver/pipeline/tone/FixedToneCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Knot {
    double x;
    double y;
};

// The curve's rows, as 16-bit samples; the rows of the 8-bit table sit at 256 x, 256 y + 128 where the
// 16-bit table has none. Between them a monotone cubic keeps the curve smooth without overshoot.
constexpr Knot kKnots16[] = {{0, 0},         {1024, 765},    {2048, 2688},   {4096, 6907},   {8192, 15488},
                             {16384, 29483}, {24576, 40832}, {32768, 49730}, {40960, 56448}, {49152, 61207},
                             {57344, 64128}, {65280, 65535}, {65535, 65535}};
// Rows of the 8-bit table that its derivation from the 16-bit one would miss by one.
constexpr Knot kExact8[] = {{16, 27}};

// Monotone piecewise cubic through the knots (Fritsch-Carlson tangents), sampled at 0..count-1.
template <size_t N>
std::vector<double> MonotoneCubic(const Knot (&k)[N], size_t count) {
    std::array<double, N - 1> slope{};
    for (size_t i = 0; i + 1 < N; ++i)
        slope[i] = (k[i + 1].y - k[i].y) / (k[i + 1].x - k[i].x);
    std::array<double, N> tangent{};
    tangent[0] = slope[0];
    tangent[N - 1] = slope[N - 2];
    for (size_t i = 1; i + 1 < N; ++i)
        tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0 : 2 / (1 / slope[i - 1] + 1 / slope[i]);
    std::vector<double> out(count);
    size_t segment = 0;
    for (size_t x = 0; x < count; ++x) {
        while (segment + 2 < N && x > k[segment + 1].x)
            ++segment;
        const double h = k[segment + 1].x - k[segment].x;
        const double t = (x - k[segment].x) / h;
        const double t2 = t * t;
        const double t3 = t2 * t;
        out[x] = (2 * t3 - 3 * t2 + 1) * k[segment].y + (t3 - 2 * t2 + t) * h * tangent[segment] +
                 (-2 * t3 + 3 * t2) * k[segment + 1].y + (t3 - t2) * h * tangent[segment + 1];
    }
    return out;
}

}  // namespace

const uint16_t* FixedToneCurve16() {
    static const std::vector<uint16_t> table = [] {
        const std::vector<double> curve = MonotoneCubic(kKnots16, 65536);
        std::vector<uint16_t> t(curve.size());
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<uint16_t>(std::lround(std::clamp(curve[i], 0.0, 65535.0)));
        return t;
    }();
    return table.data();
}

const uint8_t* FixedToneCurve8() {
    static const std::vector<uint8_t> table = [] {
        const uint16_t* wide = FixedToneCurve16();
        std::vector<uint8_t> t(256);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<uint8_t>(wide[256 * i] >> 8);
        for (const Knot& k : kExact8)
            t[static_cast<size_t>(k.x)] = static_cast<uint8_t>(k.y);
        return t;
    }();
    return table.data();
}
