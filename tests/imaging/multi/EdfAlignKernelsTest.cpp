// EdfAlignKernelsTest.cpp - the alignment's vector row loops and brightness tables against the plain
// arithmetic they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "imaging/multi/edf/EdfAlignSearch.h"
#include "imaging/multi/edf/EdfGridCost.h"
#include "imaging/multi/edf/EdfHalveRows.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"
#include "imaging/multi/edf/EdfWorkerPool.h"

namespace {

// Feeds random and extreme cells to the alignment's fast loops and demands exactly the result of
// plain arithmetic: the grid row cost, the halving of rows, the splitting of cells into byte
// planes and the brightness equalisation. The first three are compared with plain or base builds
// of the same loops, the last with its formula worked out again in the test. Cells are 32-bit
// words with three colour bytes in the low 24 bits. The fixed seeds make each run use the same
// cells.
std::vector<uint32_t> RandomCells(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> cells(count);
    for (uint32_t& cell : cells)
        cell = uint32_t(random());
    return cells;
}

}  // namespace

TEST(EdfAlignKernels, RowCostEqualsThePlainSumForEveryColumnPattern) {
    constexpr int kCount = 203;  // a partial step at the end
    // The highest column used is 3 + 2 * 202 = 407, so 422 cells leave 14 spare behind it.
    constexpr int kRowCells = 2 * kCount + 16;
    const std::vector<uint32_t> moving = RandomCells(kRowCells, 7);
    // The reference has its top byte cleared, while the moving row keeps random top bytes, which
    // must not make the two versions differ.
    std::vector<uint32_t> reference = RandomCells(kCount, 8);
    for (uint32_t& cell : reference)
        cell &= 0xFFFFFFu;
    // Every other cell (loaded), a scale that repeats or skips columns (gathered), and extremes of every
    // byte, whose squares fill 16 bits.
    std::vector<std::vector<int32_t>> patterns(3, std::vector<int32_t>(kCount));
    // The patterns start 3, 5, 7, then 1, 2, 4, 6 with steps of one or two, then 0, 1, 0, 1.
    for (int i = 0; i < kCount; ++i) {
        patterns[0][size_t(i)] = 3 + 2 * i;
        patterns[1][size_t(i)] = int32_t(float(2 * i) / 1.03f) + 1;
        patterns[2][size_t(i)] = i % 2;
    }
    // Black cells with the top byte set, except cell 1, which is white. The third pattern switches
    // between cells 0 and 1, so against white the difference jumps between 255 and 0 in every
    // colour.
    std::vector<uint32_t> extremes(kRowCells, 0xFF000000u);
    extremes[1] = 0x00FFFFFFu;
    for (const auto& columns : patterns) {
        EXPECT_EQ(EdfGridRowCost(reference.data(), moving.data(), columns.data(), kCount),
                  EdfGridRowCostPlain(reference.data(), moving.data(), columns.data(), kCount));
        std::vector<uint32_t> white(kCount, 0x00FFFFFFu);
        EXPECT_EQ(EdfGridRowCost(white.data(), extremes.data(), columns.data(), kCount),
                  EdfGridRowCostPlain(white.data(), extremes.data(), columns.data(), kCount));
    }
    // All white against all black but the marker: 3 * 255^2 / 16 a cell.
    std::vector<uint32_t> white(kCount, 0x00FFFFFFu);
    // Checks the plain version itself, as agreement alone would not show an error common to both.
    // The first pattern starts at column 3 and misses the white cell. Each cell then costs 3 *
    // 4064 = 12192, and the top byte of 255 adds nothing.
    EXPECT_EQ(EdfGridRowCostPlain(white.data(), extremes.data(), patterns[0].data(), kCount),
              int64_t(kCount) * 3 * (255 * 255 / 16));
}

TEST(EdfAlignKernels, HalvedRowsAndSplitCellsEqualThePlainLoops) {
    // The small lengths and 17 leave incomplete vectors, while 576 is a multiple of 16. Each
    // output cell comes from two cells of both rows, hence inputs of 2 * n.
    for (const int32_t n : {1, 2, 3, 17, 576}) {
        const std::vector<uint32_t> top = RandomCells(size_t(2 * n), uint32_t(n)),
                                    bottom = RandomCells(size_t(2 * n), uint32_t(n + 1));
        // One marker cell more than is written: it must survive, which shows that neither loop
        // runs past n.
        std::vector<uint32_t> vector(size_t(n) + 1, 0xDEADBEEFu), plain = vector;
        EdfHalveRows(top.data(), bottom.data(), vector.data(), n);
        EdfHalveRowsPlain(top.data(), bottom.data(), plain.data(), n);
        EXPECT_EQ(vector, plain) << n;
        EXPECT_EQ(plain[0] >> 24, 0u);
        EXPECT_EQ(plain.back(), 0xDEADBEEFu);

        std::vector<uint8_t> base(size_t(4 * n)), avx2(size_t(4 * n));
        // Gives either build the four planes one after another in a single buffer, n bytes each,
        // so one comparison covers them all.
        const auto split = [&](auto row, std::vector<uint8_t>& to) {
            row(top.data(), to.data(), to.data() + n, to.data() + 2 * n, to.data() + 3 * n, n);
        };
        split(edf_base::SplitCellRow, base);
        if (EdfHasAvx2()) {
            split(edf_avx2::SplitCellRow, avx2);
            EXPECT_EQ(avx2, base) << n;
        }
        // Pins the plane order against the input: the second plane starts with the lowest byte of
        // the first cell.
        EXPECT_EQ(base[size_t(n)], uint8_t(top[0]));
    }
}

TEST(EdfAlignKernels, BrightnessGainsRaiseAndLowerEveryCellAsTheirFormulaSays) {
    // Three images: darker than the last, brighter (so that bright cells clip and keep their hue), and the
    // last, which sets the target.
    const EdfGeometry g = EdfGeometry::For(40, 30);
    std::vector<EdfImagePlane> images(3);
    std::vector<std::vector<uint32_t>> before;
    for (size_t i = 0; i < images.size(); ++i) {
        const std::vector<uint32_t> cells = RandomCells(size_t(g.PlaneCells()), uint32_t(20 + i));
        images[i].assign(cells.begin(), cells.end());
        for (uint32_t& cell : images[i]) {
            // Spreads the images differently: a colour value of 90 becomes 100, 70 and 130 in
            // turn. The added 40 also keeps every channel sum above zero, and the formula below
            // divides by those sums.
            const uint32_t scale = i == 0 ? 2 : i == 1 ? 1 : 3;
            uint32_t colours = 0;
            for (int k = 0; k < 3; ++k)
                colours |= std::min<uint32_t>(uint32_t(EdfChannel(cell, k)) * scale / 3 + 40, 255) << (8 * k);
            cell = (cell & 0xFF000000u) | colours;
        }
        // Copied first, because the equalisation changes the images in place.
        before.emplace_back(images[i].begin(), images[i].end());
    }
    EdfWorkerPool pool(2);
    EqualizeEdfBrightness(g, images, pool);
    // The gains from the same samples, each cell by the formula.
    const int32_t rowStep = g.paddedHeight / 100 + 1, columnStep = g.paddedWidth / 100 + 1;
    const auto sums = [&](const std::vector<uint32_t>& cells) {
        std::array<int64_t, 3> s{};
        for (int32_t r = 0; r < g.paddedHeight; r += rowStep)
            for (int32_t c = 0; c < g.paddedWidth; c += columnStep)
                for (int k = 0; k < 3; ++k)
                    s[size_t(k)] += EdfChannel(cells[size_t(r) * size_t(g.paddedWidth) + size_t(c)], k);
        return s;
    };
    const auto target = sums(before.back());
    int clipped = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto own = sums(before[i]);
        for (size_t at = 0; at < before[i].size(); ++at) {
            const uint32_t cell = before[i][at];
            int64_t v[3];
            bool clips = false;
            for (int k = 0; k < 3; ++k) {
                // The order of the whole-number steps matters: the gain is cut to 64ths before it
                // is applied. Sums of 300 and 200 give 96, and a value of 101 becomes 9696 / 64 =
                // 151.
                v[k] = target[size_t(k)] * 64 / own[size_t(k)] * EdfChannel(cell, k) / 64;
                clips |= v[k] >= 255;
            }
            if (clips) {
                clipped += i == 1;
                // Dividing by the largest value keeps the ratios: 300, 150, 60 become 255, 127,
                // 51. For the last image the gain is exactly 64, so a largest value of 255 changes
                // nothing and its cells must come back as they were.
                const int64_t m = std::max({v[0], v[1], v[2], int64_t(1)});
                for (int64_t& x : v)
                    x = std::min<int64_t>(x * 255 / m, 255);
            }
            const uint32_t want =
                (cell & 0xFF000000u) | uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16;
            ASSERT_EQ(images[i][at], want) << "image " << i << " cell " << at;
        }
    }
    // Without a clipped cell in the second image the branch above would pass untested.
    EXPECT_GT(clipped, 0);
}
