// EdfPyramidVariantsTest.cpp - an image's channel planes made straight and from its image plane alike; the
// pyramid row loops built for AVX2 give the baseline build's samples at every level of the channel and
// focus-energy pyramids, in every expansion on sizes with raised sides and in method 0's choices of the
// sharpest sample; a pyramid made only in the rows wanted has their samples; the steps at level 0 read its
// bytes as they would its samples.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"
#include "imaging/multi/edf/EdfWorkerPool.h"
#include "tests/imaging/multi/FocusSeries.h"

// The row loops themselves, at the baseline, for what the pyramid functions do not show.
namespace edf_steps {
#include "imaging/multi/edf/EdfPyramidSteps.h"
}  // namespace edf_steps

namespace {

using focus_series::TexturedPicture;

struct Built {
    EdfSamples level0, pyramid;
};

template <typename Decompose>
Built Decomposed(const Decompose& decompose, const EdfGeometry& g, const EdfChannelPlanes& planes,
                 int channel, EdfWorkerPool& pool) {
    // Cells no step writes (the copy region below the last level) stay zero in both.
    Built b{EdfSamples(size_t(g.LevelSize(0)), 0), EdfSamples(size_t(3 * g.total), 0)};
    const bool energy = channel < 0;
    decompose(g, planes.Plane(g, channel), b.level0.data(), b.pyramid.data(),
              energy ? nullptr : b.pyramid.data() + g.total, energy, pool, nullptr, nullptr);
    return b;
}

// A textured 24-bit picture of width by height, its rows padded to four bytes.
cv::Mat PaddedPicture(int width, int height) {
    const cv::Mat picture = TexturedPicture(width, height);
    cv::Mat padded(height, int(EdfRowLength(width)), CV_8U, cv::Scalar(0));
    for (int r = 0; r < height; ++r)
        picture.row(r).reshape(1, 1).copyTo(padded.row(r).colRange(0, 3 * width));
    return padded;
}

TEST(EdfPyramidVariants, Avx2LoopsGiveTheBaselineSamples) {
    if (!EdfHasAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    EdfWorkerPool two(2), inlineOnly;
    // 630 wide pads to 640, whose levels come to raised sides; 301 x 257 to odd paddings.
    for (const auto& [width, height] : {std::pair{630, 480}, std::pair{301, 257}, std::pair{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        const EdfGeometry g = EdfGeometry::For(width, height);
        const cv::Mat padded = PaddedPicture(width, height);
        // The planes straight from the picture are those split from its image plane.
        EdfImagePlane plane;
        StoreEdfImagePlane(g, padded.data, plane);
        EdfChannelPlanes split, planes;
        SplitEdfImagePlane(g, plane, split, two);
        StoreEdfChannelPlanes(g, padded.data, planes, two);
        EXPECT_TRUE(planes.bytes == split.bytes);
        for (int channel = -1; channel < 3; ++channel) {
            SCOPED_TRACE(channel);
            const Built base = Decomposed(edf_base::DecomposePyramid, g, planes, channel, inlineOnly);
            const Built vector = Decomposed(edf_avx2::DecomposePyramid, g, planes, channel, two);
            EXPECT_TRUE(base.level0 == vector.level0);
            EXPECT_TRUE(base.pyramid == vector.pyramid);
            for (int a = 1; a <= g.last; ++a)
                for (const bool rounded : {false, true}) {
                    // Every row of the expanded level comes once.
                    const int32_t w = g.w[a - 1];
                    std::vector<int32_t> expanded[2];
                    std::vector<int> sunk[2];
                    const int32_t* level = base.pyramid.data() + g.offset[a];
                    for (int b = 0; b < 2; ++b) {
                        expanded[b].assign(size_t(g.LevelSize(a - 1)), 0);
                        sunk[b].assign(size_t(g.h[a - 1]), 0);
                        const EdfRowSink take = [&](int32_t r, const int32_t* row) {
                            ++sunk[b][size_t(r)];
                            std::copy(row, row + w, expanded[b].begin() + int64_t(r) * w);
                        };
                        (b == 0 ? edf_base::ExpandLevel : edf_avx2::ExpandLevel)(
                            g, level, a, rounded, b == 0 ? inlineOnly : two, take);
                    }
                    EXPECT_TRUE(expanded[0] == expanded[1]) << "level " << a << (rounded ? ", rounded" : "");
                    EXPECT_TRUE(sunk[0] == std::vector<int>(size_t(g.h[a - 1]), 1) && sunk[1] == sunk[0]);
                }
        }
    }
}

TEST(EdfPyramidVariants, RowsWantedAloneGetTheFullPyramidsSamples) {
    const int width = 301, height = 257;
    const EdfGeometry g = EdfGeometry::For(width, height);
    EdfWorkerPool two(2);
    EdfChannelPlanes planes;
    StoreEdfChannelPlanes(g, PaddedPicture(width, height).data, planes, two);
    const int64_t w0 = g.w[0];
    // Level 0 row by row through the sink: the full pyramid, then one with every third row and the first
    // and last (which repeat their neighbours) wanted.
    const auto build = [&](const EdfRowWanted* wanted, std::vector<int>& sunk) {
        EdfSamples level0(size_t(g.LevelSize(0)), -1), pyramid(size_t(3 * g.total), -1);
        sunk.assign(size_t(g.h[0]), 0);
        const EdfRowSink sink = [&](int32_t r, const int32_t* row) {
            ++sunk[size_t(r)];
            std::copy(row, row + w0, level0.begin() + r * w0);
        };
        BuildEdfChannelPyramid(g, planes, 1, nullptr, pyramid.data(), two, &sink, wanted);
        return std::pair{level0, pyramid};
    };
    const EdfRowWanted some = [&](int l, int32_t r) { return r % 3 == 0 || r == g.h[l] - 1; };
    std::vector<int> allSunk, someSunk;
    const auto [level0, pyramid] = build(nullptr, allSunk);
    const auto [someLevel0, somePyramid] = build(&some, someSunk);
    for (int32_t r = 0; r < g.h[0]; ++r) {
        EXPECT_EQ(allSunk[size_t(r)], 1) << r;
        // Rows 1 and h - 2 come with the edge rows they are repeated into.
        EXPECT_EQ(someSunk[size_t(r)], some(0, r) || r == 1 || r == g.h[0] - 2 ? 1 : 0) << r;
        if (some(0, r)) {
            EXPECT_TRUE(std::equal(level0.begin() + r * w0, level0.begin() + (r + 1) * w0,
                                   someLevel0.begin() + r * w0))
                << r;
        }
    }
    for (int l = 1; l <= g.last; ++l)
        for (int32_t r = 0; r < g.h[l]; ++r)
            if (some(l, r)) {
                const auto at = pyramid.begin() + g.offset[l] + int64_t(r) * g.w[l];
                EXPECT_TRUE(std::equal(at, at + g.w[l], somePyramid.begin() + (at - pyramid.begin())))
                    << "level " << l << " row " << r;
            }
}

TEST(EdfPyramidVariants, Avx2ChoicesFollowTheBaseline) {
    if (!EdfHasAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    // An odd length leaves a remainder past the vectors; energies of either sign, ties included.
    constexpr int64_t kSamples = 1001;
    cv::Mat values(4, int(kSamples), CV_32S);
    cv::RNG(57).fill(values, cv::RNG::UNIFORM, -6, 7);
    const int32_t* energy = values.ptr<int32_t>(0);
    const int32_t* coefficient = values.ptr<int32_t>(1);
    struct State {
        std::vector<int32_t> keptEnergy, kept;
        std::vector<uint8_t> sharper;
    };
    State start{std::vector<int32_t>(values.ptr<int32_t>(2), values.ptr<int32_t>(2) + kSamples),
                std::vector<int32_t>(values.ptr<int32_t>(3), values.ptr<int32_t>(3) + kSamples),
                std::vector<uint8_t>(kSamples, 2)};
    State base = start, vector = start;
    const bool baseChose = edf_base::DecideRow(energy, base.keptEnergy.data(), base.sharper.data(), kSamples);
    const bool vectorChose =
        edf_avx2::DecideRow(energy, vector.keptEnergy.data(), vector.sharper.data(), kSamples);
    EXPECT_TRUE(baseChose && vectorChose);
    EXPECT_TRUE(base.keptEnergy == vector.keptEnergy && base.sharper == vector.sharper);
    edf_base::KeepRow(coefficient, base.sharper.data(), base.kept.data(), kSamples);
    edf_avx2::KeepRow(coefficient, vector.sharper.data(), vector.kept.data(), kSamples);
    EXPECT_TRUE(base.kept == vector.kept);
    // Energies no larger anywhere choose nothing.
    EXPECT_FALSE(edf_avx2::DecideRow(energy, vector.keptEnergy.data(), vector.sharper.data(), kSamples));

    // Level 0 keeps squares of at most 255 and coefficients of at most 4080 either way in 16 bits.
    cv::Mat squares(1, int(kSamples), CV_32S), coefficients(1, int(kSamples), CV_32S);
    cv::RNG(58).fill(squares, cv::RNG::UNIFORM, 0, 255 * 255 + 1);
    cv::RNG(59).fill(coefficients, cv::RNG::UNIFORM, -4080, 4081);
    std::vector<uint16_t> baseEnergy(kSamples, 30000), vectorEnergy = baseEnergy;
    std::vector<int16_t> baseKept(kSamples, -7), vectorKept = baseKept;
    std::vector<uint8_t> baseSharper(kSamples, 2), vectorSharper = baseSharper;
    EXPECT_TRUE(
        edf_base::DecideBaseRow(squares.ptr<int32_t>(), baseEnergy.data(), baseSharper.data(), kSamples));
    EXPECT_TRUE(
        edf_avx2::DecideBaseRow(squares.ptr<int32_t>(), vectorEnergy.data(), vectorSharper.data(), kSamples));
    EXPECT_TRUE(baseEnergy == vectorEnergy && baseSharper == vectorSharper);
    edf_base::KeepBaseRow(coefficients.ptr<int32_t>(), baseSharper.data(), baseKept.data(), kSamples);
    edf_avx2::KeepBaseRow(coefficients.ptr<int32_t>(), vectorSharper.data(), vectorKept.data(), kSamples);
    EXPECT_TRUE(baseKept == vectorKept);
    for (int64_t k = 0; k < kSamples; ++k) {
        const bool chosen = squares.at<int32_t>(int(k)) > 30000;
        ASSERT_EQ(baseSharper[size_t(k)], chosen ? 1 : 0) << k;
        ASSERT_EQ(baseKept[size_t(k)], chosen ? coefficients.at<int32_t>(int(k)) : -7) << k;
        ASSERT_EQ(baseEnergy[size_t(k)], chosen ? squares.at<int32_t>(int(k)) : 30000) << k;
    }
}

TEST(EdfPyramidVariants, BoxMeanIsTheRoundedIntegerMeanOverTheWholeRange) {
    constexpr int32_t kLargestSum = 25 * 16 * 255;
    for (int32_t sum = 0; sum <= kLargestSum; ++sum)
        ASSERT_EQ(edf_steps::BoxMean(sum), (sum + 12) / 25) << sum;
}

TEST(EdfPyramidVariants, LevelZeroStepsReadItsBytesAsItsSamples) {
    using edf_steps::Band;
    // Random bytes with a saturated block, whose box sums reach the largest a channel has.
    for (const auto& [width, height] : {std::pair{630, 480}, std::pair{301, 257}, std::pair{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        const EdfGeometry g = EdfGeometry::For(width, height);
        cv::Mat plane(g.paddedHeight, g.paddedWidth, CV_8U);
        cv::RNG(84).fill(plane, cv::RNG::UNIFORM, 0, 256);
        plane(cv::Rect(0, 0, std::min(g.paddedWidth, 9), std::min(g.paddedHeight, 9))).setTo(255);
        const int32_t w = g.w[0], nw = g.w[1], nh = g.h[1];
        edf_steps::PlaneRows bytes(g, plane.data);
        for (const bool energy : {false, true}) {
            SCOPED_TRACE(energy ? "energy" : "channel");
            // Level 0 as samples: the bytes (times 16 for a channel), rows and columns past the plane
            // repeating its edge.
            const int shift = energy ? 0 : edf_steps::kChannelShift;
            std::vector<int32_t> level0(size_t(g.LevelSize(0)));
            for (int32_t r = 0; r < g.h[0]; ++r)
                for (int32_t c = 0; c < w; ++c)
                    level0[size_t(r) * size_t(w) + size_t(c)] =
                        int32_t(bytes.PlaneRow(r)[std::clamp(c - 2, 0, g.paddedWidth - 1)]) << shift;
            edf_steps::LevelRows samples{level0.data(), w};

            std::vector<int32_t> fromBytes(size_t(nw) * size_t(nh), -1), fromSamples = fromBytes;
            std::vector<int32_t> copy(fromBytes.size(), -1);
            edf_steps::ReduceBand(g, bytes, 0, fromBytes.data(), copy.data(), energy, Band(2, nh - 2, 0, 1));
            edf_steps::ReduceBand(g, samples, 0, fromSamples.data(), nullptr, energy, Band(2, nh - 2, 0, 1));
            EXPECT_TRUE(fromBytes == fromSamples);
            for (int32_t y = 2; y < nh - 2; ++y)
                EXPECT_TRUE(std::equal(copy.begin() + y * nw + 2, copy.begin() + (y + 1) * nw - 2,
                                       fromBytes.begin() + y * nw + 2))
                    << y;

            // Every row's residual against expanded rows of the next level's whole range.
            cv::Mat expanded(3, w, CV_32S);
            cv::RNG(85).fill(expanded, cv::RNG::UNIFORM, 0, (255 << shift) + 1);
            const int32_t* up = expanded.ptr<int32_t>(0);
            const int32_t* mid = expanded.ptr<int32_t>(1);
            const int32_t* down = expanded.ptr<int32_t>(2);
            std::vector<int32_t> inPlace(size_t(w), 0), fromPlane(size_t(w), 0);
            for (int32_t r = 0; r < g.h[0]; ++r) {
                std::copy(level0.begin() + int64_t(r) * w, level0.begin() + int64_t(r + 1) * w,
                          inPlace.begin());
                if (energy) {
                    edf_steps::ResidualRow<true>(samples, r, inPlace.data(), up, mid, down, w);
                    edf_steps::ResidualRow<true>(bytes, r, fromPlane.data(), up, mid, down, w);
                } else {
                    edf_steps::ResidualRow<false>(samples, r, inPlace.data(), up, mid, down, w);
                    edf_steps::ResidualRow<false>(bytes, r, fromPlane.data(), up, mid, down, w);
                }
                ASSERT_TRUE(std::equal(inPlace.begin() + 1, inPlace.end() - 1, fromPlane.begin() + 1)) << r;
            }
        }
    }
}

}  // namespace
