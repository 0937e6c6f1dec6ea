// EdfColumnFftTest.cpp - the block column transforms of the focus-stacking transform method against a plain
// discrete Fourier transform, both ways, and the two instruction-set builds of their stages against each
// other.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "imaging/multi/edf/EdfColumnFft.h"
#include "imaging/multi/edf/EdfPlaneFft.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"

namespace {

// Checks the column transforms in two ways: against a discrete Fourier sum in double precision,
// within a tolerance, and the base build against the AVX2 build, exactly. A block is a run of rows
// of kEdfBlockRow floats, and each lane is an independent column, so one run transforms
// kEdfFftLanes columns together. The random values lie between -100 and 100, which the tolerance
// of the way back relies on, and the seeds are fixed so that failures repeat.
std::vector<float> RandomBlock(int rows, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<float> v(size_t(rows) * kEdfBlockRow);
    for (float& x : v)
        x = value(random);
    return v;
}

// A row keeps the real parts of all lanes first and the imaginary parts kEdfFftLanes floats later,
// so one complex cell is gathered from two places.
std::complex<double> Cell(const float* block, int row, int lane) {
    return {block[size_t(row) * kEdfBlockRow + size_t(lane)],
            block[size_t(row) * kEdfBlockRow + kEdfFftLanes + size_t(lane)]};
}

}  // namespace

TEST(EdfColumnFft, EveryLaneOfABlockIsItsColumnsTransformBothWays) {
    // Lengths of every radix and their mixtures; 7 and 166 (2 x 83) have a prime factor left to FFTW.
    for (const int length : {1, 2, 3, 4, 5, 6, 8, 12, 16, 60, 250, 384, 7, 166}) {
        SCOPED_TRACE(length);
        // Kept apart from the block, which Run overwrites, since both directions are compared with
        // it.
        const std::vector<float> input = RandomBlock(length, uint32_t(length));
        EdfFloats store;
        // The pointer leads into store, so store has to live as long as the block is used.
        float* block = EdfLineAlignedFloats(store, input.size());
        std::vector<float> scratch(input.size());
        std::copy(input.begin(), input.end(), block);
        EdfColumnFft fft;
        // The block is already filled at this point, so Setup must leave its contents alone: Run
        // transforms them next.
        ASSERT_TRUE(fft.Setup(length, block));
        fft.Run(block, scratch.data(), false);
        for (int lane = 0; lane < kEdfFftLanes; ++lane) {
            // The sum of the magnitudes is the most any output cell can reach, so the tolerance
            // grows with the length and the values of the lane.
            double size = 0;
            for (int n = 0; n < length; ++n)
                size += std::abs(Cell(input.data(), n, lane));
            for (int k = 0; k < length; ++k) {
                // The forward direction has the negative exponent. Cell 0 is the plain sum of the
                // column, and every further k turns faster through it.
                std::complex<double> sum = 0;
                for (int n = 0; n < length; ++n)
                    sum += Cell(input.data(), n, lane) *
                           std::polar(1.0, -2 * std::numbers::pi * double(n) * double(k) / double(length));
                ASSERT_LE(std::abs(Cell(block, k, lane) - sum), 1e-5 * size)
                    << "lane " << lane << " cell " << k;
            }
        }
        // Back, unscaled: length times the input.
        fft.Run(block, scratch.data(), true);
        // Neither direction divides by the length, so at length 60 an input of 100 comes back near
        // 6000, with an allowed error of 0.6.
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(block[i], double(input[i]) * length, 1e-4 * 100 * length) << i;
    }
}

TEST(EdfColumnFft, BothBuildsOfEveryStageAndCopyGiveTheSameCells) {
    if (!EdfHasAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    // kM and kS make the rows radix * 6, so radix 4 works on 24 rows, with more than one group and
    // more than one step within it.
    constexpr int kM = 3, kS = 2;
    for (const int radix : {2, 3, 4, 5, 8})
        for (const bool inverse : {false, true}) {
            const int rows = radix * kM * kS;
            const std::vector<float> input = RandomBlock(rows, uint32_t(radix));
            // Random factors instead of real roots of unity: the output is no transform, but both
            // builds have to compute the same from it, and special values cannot hide a mix-up.
            const std::vector<float> twiddles = RandomBlock(kM * radix, 99);
            std::vector<float> base(input.size()), avx2(input.size());
            edf_base::ColumnStage(radix, inverse, input.data(), base.data(), kM, kS, twiddles.data());
            edf_avx2::ColumnStage(radix, inverse, input.data(), avx2.data(), kM, kS, twiddles.data());
            // Equality is exact, so both builds must round alike. A fused multiply-add in only one
            // of them, which rounds once instead of twice, could already fail here.
            EXPECT_EQ(avx2, base) << radix << (inverse ? " backward" : " forward");
        }
    // The row transforms' copies into and out of lanes and blocks, and their spectra's packing, on a row
    // length and a column count that leave partial vectors and blocks.
    constexpr int kLength = 21, kColumns = 11, kHalf = 10, kBlocks = 2;
    // The lanes buffer spans kBlocks whole blocks and serves below both as lanes and as blocks,
    // since only its size and not its meaning matters for the comparison.
    const std::vector<float> rows = RandomBlock(kLength, 5), lanes = RandomBlock(kBlocks * kEdfFftLanes, 6);
    const std::vector<float> turns = RandomBlock(kHalf + 1, 7);
    // Both targets start as zeros and are compared in full, so a cell written by only one build
    // shows up unless the value written is itself zero.
    const auto same = [](auto base, auto avx2, size_t floats) {
        std::vector<float> a(floats), b(floats);
        base(a.data());
        avx2(b.data());
        return a == b;
    };
    // Targets are sized in whole lanes and blocks, which leaves the unused part of the last block
    // inside the compared range.
    const size_t laneFloats = size_t(kLength) * kEdfBlockRow,
                 blockFloats = size_t(kBlocks) * kEdfBlockRow * kEdfFftLanes;
    EXPECT_TRUE(
        same([&](float* to) { edf_base::RowsIntoLanes(rows.data(), kLength, kLength, to, kEdfBlockRow); },
             [&](float* to) { edf_avx2::RowsIntoLanes(rows.data(), kLength, kLength, to, kEdfBlockRow); },
             laneFloats));
    EXPECT_TRUE(
        same([&](float* to) { edf_base::LanesIntoRows(lanes.data(), kEdfFftLanes, kLength, to, kLength); },
             [&](float* to) { edf_avx2::LanesIntoRows(lanes.data(), kEdfFftLanes, kLength, to, kLength); },
             size_t(kLength) * kEdfFftLanes));
    EXPECT_TRUE(same(
        [&](float* to) {
            // The step equals the size of one block, so the two blocks lie directly behind each
            // other and fill the target.
            edf_base::LanesIntoBlocks(lanes.data(), kColumns, to, kEdfBlockRow * kEdfFftLanes, 0);
        },
        [&](float* to) {
            edf_avx2::LanesIntoBlocks(lanes.data(), kColumns, to, kEdfBlockRow * kEdfFftLanes, 0);
        },
        blockFloats));
    EXPECT_TRUE(same(
        [&](float* to) {
            // The opposite copy, with the same step now applied to the source.
            edf_base::BlocksIntoLanes(lanes.data(), kEdfBlockRow * kEdfFftLanes, 0, kColumns, to);
        },
        [&](float* to) {
            edf_avx2::BlocksIntoLanes(lanes.data(), kEdfBlockRow * kEdfFftLanes, 0, kColumns, to);
        },
        blockFloats));
    EXPECT_TRUE(same(
        [&](float* to) {
            // Unpacking takes the factors in turns as well, so here arithmetic and not just
            // copying has to agree bit for bit.
            edf_base::UnpackIntoBlocks(lanes.data(), kHalf, turns.data(), to, kEdfBlockRow * kEdfFftLanes, 0);
        },
        [&](float* to) {
            edf_avx2::UnpackIntoBlocks(lanes.data(), kHalf, turns.data(), to, kEdfBlockRow * kEdfFftLanes, 0);
        },
        blockFloats));
    // Packing is given the same kHalf and turns as the unpacking above, but writes kHalf rows of
    // lanes instead of blocks.
    EXPECT_TRUE(same([&](float* to) { edf_base::PackHalfSpectrum(lanes.data(), kHalf, turns.data(), to); },
                     [&](float* to) { edf_avx2::PackHalfSpectrum(lanes.data(), kHalf, turns.data(), to); },
                     size_t(kHalf) * kEdfBlockRow));
}
