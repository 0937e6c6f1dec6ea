// EdfFftRowsTest.cpp - the AVX2 build of the transform method's row loops against the baseline build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"

namespace {

template <typename T>
std::vector<T> Random(size_t count, int low, int high, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(low, high);
    std::vector<T> v(count);
    for (T& x : v)
        x = T(value(random));
    return v;
}

// Three colours of 255 squared: the largest focus measure a pixel can have.
constexpr int32_t kLargestMeasure = 3 * 255 * 255;

// The row loops of both builds where the processor has AVX2, else the baseline's alone.
std::vector<EdfFftRows> EveryBuild() {
    std::vector<EdfFftRows> builds;
    builds.push_back(EdfFftRowsForProcessor());
    if (EdfHasAvx2()) {
        EdfFftRows base = builds[0];
        base.accumulate = edf_base::AccumulateRow;
        base.accumulateTwo = edf_base::AccumulateTwoRows;
        base.mean = edf_base::MeanRow;
        base.smooth = edf_base::SmoothRow;
        builds.push_back(base);
    }
    return builds;
}

}  // namespace

TEST(EdfFftRows, SmoothingMeansAreIntegerQuotientsUpToTheLargestMeasures) {
    // Random measures; sums of nine that are multiples of nine (a quotient computed a little low would drop
    // by one), the largest of them included; and the largest sums one short of a multiple of nine (computed
    // a little high, it would rise by one).
    constexpr int kWidth = 45;
    std::vector<std::vector<int32_t>> cases = {Random<int32_t>(3 * kWidth, 0, kLargestMeasure, 11),
                                               std::vector<int32_t>(3 * kWidth, kLargestMeasure)};
    std::vector<int32_t> multiples(3 * kWidth), shortOfOne = cases[1];
    for (int x = 0; x < 3 * kWidth; ++x)
        multiples[size_t(x)] = 9 * (x % 7) + 8 + 9 * 1000 * (x % 3);
    for (int x = 0; x < kWidth; x += 3)
        shortOfOne[size_t(kWidth + x)] = kLargestMeasure - 1;  // one such cell in every three columns
    cases.push_back(multiples);
    cases.push_back(shortOfOne);
    for (const EdfFftRows& build : EveryBuild())
        for (const auto& rows : cases) {
            std::vector<int32_t> column(kWidth), mean(kWidth);
            build.smooth(rows.data(), rows.data() + kWidth, rows.data() + 2 * kWidth, column.data(),
                         mean.data(), kWidth);
            for (int x = 1; x < kWidth - 1; ++x) {
                int64_t sum = 0;
                for (int r = 0; r < 3; ++r)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += rows[size_t(r * kWidth + x + dx)];
                ASSERT_EQ(mean[size_t(x)], int32_t(sum / 9)) << "at " << x;
            }
        }
}

TEST(EdfFftRows, TwoImagesAtOnceAndMeansGiveTheSumsOfOneImageAtATime) {
    constexpr int kWidth = 37;
    const auto first = Random<uint8_t>(3 * kWidth, 0, 255, 21),
               second = Random<uint8_t>(3 * kWidth, 0, 255, 22);
    // Measures of 0 count as 1; large ones make sums past a float's exact integers.
    auto firstMeasure = Random<int32_t>(kWidth, 0, kLargestMeasure, 23);
    auto secondMeasure = Random<int32_t>(kWidth, 0, kLargestMeasure, 24);
    firstMeasure[0] = secondMeasure[1] = 0;
    for (const EdfFftRows& build : EveryBuild()) {
        std::vector<int32_t> weightsOne = Random<int32_t>(kWidth, 1, 1 << 24, 25), weightsTwo = weightsOne;
        std::vector<std::vector<float>> sumsOne(3, std::vector<float>(kWidth, 1234567.0f)), sumsTwo = sumsOne;
        build.accumulate(first.data(), firstMeasure.data(), weightsOne.data(), sumsOne[0].data(),
                         sumsOne[1].data(), sumsOne[2].data(), kWidth);
        build.accumulate(second.data(), secondMeasure.data(), weightsOne.data(), sumsOne[0].data(),
                         sumsOne[1].data(), sumsOne[2].data(), kWidth);
        build.accumulateTwo(first.data(), firstMeasure.data(), second.data(), secondMeasure.data(),
                            weightsTwo.data(), sumsTwo[0].data(), sumsTwo[1].data(), sumsTwo[2].data(),
                            kWidth);
        EXPECT_EQ(weightsTwo, weightsOne);
        EXPECT_EQ(sumsTwo, sumsOne);

        // The means with a last image added on the way, and without one.
        std::vector<std::vector<float>> means(3, std::vector<float>(kWidth));
        build.mean(first.data(), firstMeasure.data(), sumsTwo[0].data(), sumsTwo[1].data(), sumsTwo[2].data(),
                   weightsTwo.data(), means[0].data(), means[1].data(), means[2].data(), kWidth);
        build.accumulate(first.data(), firstMeasure.data(), weightsOne.data(), sumsOne[0].data(),
                         sumsOne[1].data(), sumsOne[2].data(), kWidth);
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(means[size_t(c)][size_t(x)],
                          sumsOne[size_t(c)][size_t(x)] / float(weightsOne[size_t(x)]));
        build.mean(nullptr, nullptr, sumsOne[0].data(), sumsOne[1].data(), sumsOne[2].data(),
                   weightsOne.data(), means[0].data(), means[1].data(), means[2].data(), kWidth);
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(means[size_t(c)][size_t(x)],
                          sumsOne[size_t(c)][size_t(x)] / float(weightsOne[size_t(x)]));
    }
}

TEST(EdfFftRows, BothBuildsGiveTheSameMeasuresSumsMeansCrossPowersBlendsMaximaPixelsAndGreys) {
    if (!EdfHasAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    // An odd width leaves a partial vector; bright bytes reach the tone curve's knee.
    constexpr int kWidth = 37;
    const auto original = Random<uint8_t>(3 * kWidth, 0, 255, 1);
    // The sharpened colours' rows (red, green, blue) as the transforms leave them, past both ends of the
    // byte range; their measure is that of the bytes JoinPixels makes of them.
    std::vector<std::vector<float>> planes;
    for (uint32_t c = 0; c < 3; ++c) {
        const auto values = Random<int32_t>(kWidth, -300, 600, 20 + c);
        planes.emplace_back(values.begin(), values.end());
    }
    std::vector<uint8_t> sharpened(3 * kWidth);
    edf_base::JoinPixels(planes[0].data(), planes[1].data(), planes[2].data(), 1.0f, sharpened.data(),
                         kWidth);
    std::vector<int32_t> base(kWidth), avx2(kWidth);
    edf_base::SharpenedMeasureRow(original.data(), planes[0].data(), planes[1].data(), planes[2].data(), 1.0f,
                                  base.data(), kWidth);
    edf_avx2::SharpenedMeasureRow(original.data(), planes[0].data(), planes[1].data(), planes[2].data(), 1.0f,
                                  avx2.data(), kWidth);
    EXPECT_EQ(avx2, base);
    for (int x = 0; x < kWidth; ++x) {
        int32_t sum = 0;
        for (int c = 0; c < 3; ++c) {
            const int32_t o = original[size_t(3 * x + c)], d = o - sharpened[size_t(3 * x + c)];
            const int32_t m = d * (d - o / 64);
            sum += m >= 4 ? m : 0;
        }
        ASSERT_EQ(base[size_t(x)], sum) << x;
    }

    const auto measure = Random<int32_t>(kWidth, 0, 60000, 3);
    std::vector<int32_t> weightsBase = Random<int32_t>(kWidth, 0, 1000, 4), weightsAvx2 = weightsBase;
    std::vector<std::vector<float>> sumsBase(3, std::vector<float>(kWidth, 0.5f)), sumsAvx2 = sumsBase;
    edf_base::AccumulateRow(original.data(), measure.data(), weightsBase.data(), sumsBase[0].data(),
                            sumsBase[1].data(), sumsBase[2].data(), kWidth);
    edf_avx2::AccumulateRow(original.data(), measure.data(), weightsAvx2.data(), sumsAvx2[0].data(),
                            sumsAvx2[1].data(), sumsAvx2[2].data(), kWidth);
    EXPECT_EQ(weightsAvx2, weightsBase);
    EXPECT_EQ(sumsAvx2, sumsBase);

    const auto rows = Random<int32_t>(3 * kWidth, 0, kLargestMeasure, 5);
    std::vector<int32_t> column(kWidth), meanBase(kWidth, -1), meanAvx2(kWidth, -1);
    edf_base::SmoothRow(rows.data(), rows.data() + kWidth, rows.data() + 2 * kWidth, column.data(),
                        meanBase.data(), kWidth);
    edf_avx2::SmoothRow(rows.data(), rows.data() + kWidth, rows.data() + 2 * kWidth, column.data(),
                        meanAvx2.data(), kWidth);
    EXPECT_EQ(meanAvx2, meanBase);
    EXPECT_EQ(meanBase[0], rows[kWidth]);

    // The cross-power over a block whose rows hold kEdfFftLanes real parts, then as many imaginary parts,
    // against reference cells of unit magnitude.
    constexpr int kRows = 5;
    const auto reference = Random<int32_t>(kRows * kEdfBlockRow, -30000, 30000, 6);
    const auto spectrum = Random<int32_t>(kRows * kEdfBlockRow, -30000, 30000, 7);
    std::vector<float> referenceCells(reference.size());
    for (size_t row = 0; row < reference.size(); row += kEdfBlockRow)
        for (size_t l = row; l < row + kEdfFftLanes; ++l) {
            const double size = std::hypot(double(reference[l]), double(reference[l + kEdfFftLanes]));
            referenceCells[l] = float(reference[l] / size);
            referenceCells[l + kEdfFftLanes] = float(reference[l + kEdfFftLanes] / size);
        }
    std::vector<float> powerBase(spectrum.begin(), spectrum.end()), powerAvx2 = powerBase;
    powerBase[0] = powerBase[kEdfFftLanes] = powerAvx2[0] = powerAvx2[kEdfFftLanes] =
        0;  // a zero cell stays zero
    edf_base::CrossPowerBlock(referenceCells.data(), powerBase.data(), kRows);
    edf_avx2::CrossPowerBlock(referenceCells.data(), powerAvx2.data(), kRows);
    EXPECT_EQ(powerAvx2, powerBase);
    EXPECT_EQ(powerBase[0], 0.0f);
    EXPECT_NEAR(std::hypot(powerBase[1], powerBase[kEdfFftLanes + 1]), 1.0, 1e-6);
    const double re =
        double(reference[1]) * spectrum[1] + double(reference[kEdfFftLanes + 1]) * spectrum[kEdfFftLanes + 1];
    EXPECT_EQ(powerBase[1] > 0, re > 0);

    // Blending: weights of two 1/32 steps, summing to 1024; bytes to 255 reach the largest sums.
    const auto upper = Random<uint8_t>(3 * kWidth + 3, 0, 255, 8),
               lower = Random<uint8_t>(3 * kWidth + 3, 0, 255, 9);
    const int32_t weights[4] = {23 * 27, 9 * 27, 23 * 5, 9 * 5};
    std::vector<uint8_t> blendBase(3 * kWidth), blendAvx2(3 * kWidth);
    edf_base::BlendRow(upper.data(), lower.data(), blendBase.data(), 3 * kWidth, weights);
    edf_avx2::BlendRow(upper.data(), lower.data(), blendAvx2.data(), 3 * kWidth, weights);
    EXPECT_EQ(blendAvx2, blendBase);
    EXPECT_EQ(blendBase[4], EdfBlendByte(upper[4], upper[7], lower[4], lower[7], weights));

    // The largest value in the partial vector at the end, and in the first lane.
    std::vector<float> values(referenceCells);
    for (const size_t at : {size_t(0), values.size() - 1}) {
        values[at] = 1e6f;
        EXPECT_EQ(edf_base::RowMax(values.data(), int(values.size())), 1e6f);
        EXPECT_EQ(edf_avx2::RowMax(values.data(), int(values.size())), 1e6f);
        values[at] = 0;
    }
    EXPECT_EQ(edf_avx2::RowMax(values.data(), 3), *std::max_element(values.begin(), values.begin() + 3));

    // Pixels into colour rows and back, with values past both ends of the byte range.
    std::vector<std::vector<float>> coloursBase(3, std::vector<float>(kWidth)), coloursAvx2 = coloursBase;
    edf_base::SplitPixels(original.data(), coloursBase[0].data(), coloursBase[1].data(),
                          coloursBase[2].data(), kWidth);
    edf_avx2::SplitPixels(original.data(), coloursAvx2[0].data(), coloursAvx2[1].data(),
                          coloursAvx2[2].data(), kWidth);
    EXPECT_EQ(coloursAvx2, coloursBase);
    EXPECT_EQ(coloursBase[0][1], original[5]);  // red is a pixel's third byte
    coloursBase[1][0] = -900;
    coloursBase[1][1] = 90000;
    std::vector<uint8_t> joinedBase(3 * kWidth), joinedAvx2(3 * kWidth);
    edf_base::JoinPixels(coloursBase[0].data(), coloursBase[1].data(), coloursBase[2].data(), 1.0f,
                         joinedBase.data(), kWidth);
    edf_avx2::JoinPixels(coloursBase[0].data(), coloursBase[1].data(), coloursBase[2].data(), 1.0f,
                         joinedAvx2.data(), kWidth);
    EXPECT_EQ(joinedAvx2, joinedBase);
    EXPECT_EQ(joinedBase[1], 0);
    EXPECT_EQ(joinedBase[4], 255);
    EXPECT_EQ(joinedBase[2], original[2]);

    // Window factors whose product has no exact square root in floats.
    std::vector<double> across(kWidth, 0.3);
    std::vector<float> greyBase(kWidth), greyAvx2(kWidth);
    edf_base::WindowedLuminance(original.data(), across.data(), 0.7, greyBase.data(), kWidth);
    edf_avx2::WindowedLuminance(original.data(), across.data(), 0.7, greyAvx2.data(), kWidth);
    EXPECT_EQ(greyAvx2, greyBase);
    EXPECT_EQ(greyBase[0],
              std::sqrt(float(0.7 * 0.3)) *
                  float((original[0] * 1868 + original[1] * 9617 + original[2] * 4899 + 8192) >> 14));
}
