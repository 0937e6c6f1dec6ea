// AnalysisBandsTest.cpp - the histogram, levels, curves and pseudo colour of a large image, worked in bands
// on the image pool, give what one thread gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "imaging/analysis/CurveTones.h"
#include "imaging/analysis/ImageHistogram.h"
#include "imaging/analysis/LevelRequests.h"
#include "imaging/analysis/PseudoColorDlg.h"
#include "imaging/ops/ImageBands.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Above the banding size, with a width that leaves row padding; random bytes, kept below `top` per byte.
DibBuffer NoiseImage(int bits, uint8_t top = 255) {
    DibBuffer image = AllocateDib(1281, 900, uint16_t(bits));
    std::mt19937 rng(3);
    const BitmapInfoHeader& h = *DibHeader(image.get());
    uint8_t* pixels = DibPixels(image.get());
    for (size_t i = 0; i < DibStride(h) * DibHeight(h); ++i)
        pixels[i] = uint8_t(rng() % (size_t(top) + 1));
    return image;
}

// `work` run on the pool, and run from inside a band, where it stays on one thread.
template <class T>
std::pair<T, T> PooledAndInline(const std::function<T()>& work) {
    const T pooled = work();
    T alone{};
    ForImageBands(2, kImageBandMinPixels, [&](int band, int, int) {
        if (band == 0) alone = work();
    });
    return {pooled, alone};
}

DibBuffer CopyOf(const DibBuffer& image) {
    const size_t size = DibBlockSize(*DibHeader(image.get()));
    DibBuffer copy = AllocateDibBlock(size);
    std::memcpy(copy.get(), image.get(), size);
    return copy;
}

std::vector<uint8_t> BlockOf(const DibBuffer& image) {
    return {image.get(), image.get() + DibBlockSize(*DibHeader(image.get()))};
}

}  // namespace

TEST(AnalysisBandsTest, HistogramLevelsAndCurvesGiveTheOneThreadResult) {
    const DibBuffer colour = NoiseImage(24);
    const DibBuffer deep = NoiseImage(36, 15);
    for (const DibBuffer* image : {&colour, &deep}) {
        const auto [pooled, alone] =
            PooledAndInline<ImageHistogram>([image] { return ComputeImageHistogram(image->get()); });
        EXPECT_GT(pooled.bits, 0);
        EXPECT_EQ(pooled.bits, alone.bits);
        EXPECT_EQ(pooled.mono, alone.mono);
        EXPECT_EQ(pooled.counts, alone.counts);
    }
    // Automatic levels find their limits from counts of every pixel, then map every pixel.
    const auto autoRange = [&colour] {
        DibBuffer copy = CopyOf(colour);
        int low = 0, high = 0;
        EXPECT_TRUE(DibAutoRange(copy.get(), &low, &high));
        std::vector<uint8_t> block = BlockOf(copy);
        block.push_back(uint8_t(low));
        block.push_back(uint8_t(high));
        return block;
    };
    const auto [rangePooled, rangeAlone] = PooledAndInline<std::vector<uint8_t>>(autoRange);
    EXPECT_TRUE(rangePooled == rangeAlone);
    const auto curve = [&colour] {
        DibBuffer copy = CopyOf(colour);
        CurveTables tables;
        for (size_t c = 0; c < tables.size(); ++c)
            for (int v = 0; v < kLevelBins; ++v)
                tables[c][size_t(v)] = (v * int(c + 2) + 7) % kLevelBins;
        EXPECT_TRUE(DibApplyCurve(copy.get(), tables));
        return BlockOf(copy);
    };
    const auto [curvePooled, curveAlone] = PooledAndInline<std::vector<uint8_t>>(curve);
    EXPECT_TRUE(curvePooled == curveAlone);
    // Pseudo colour maps each pixel through its ramp, on 24-bit and deep pictures.
    for (const DibBuffer* image : {&colour, &deep}) {
        const auto pseudo = [image] {
            DibBuffer copy = CopyOf(*image);
            EXPECT_TRUE(ApplyPseudoColor(copy.get(), 3, 0x102030, 0xF0E0D0));
            return BlockOf(copy);
        };
        const auto [pseudoPooled, pseudoAlone] = PooledAndInline<std::vector<uint8_t>>(pseudo);
        EXPECT_TRUE(pseudoPooled == pseudoAlone);
        EXPECT_FALSE(pseudoPooled == BlockOf(*image));
    }
}
