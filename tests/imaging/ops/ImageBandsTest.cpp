// ImageBandsTest.cpp - image commands' rows shared out over the pool: every row once, small images and
// nested or concurrent commands on the calling thread, and large-image commands with the one-thread result.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "DibTestImages.h"
#include "imaging/ops/DibAdjust.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/ImageBands.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibColorQuantize.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphGrey.h"
#include "imaging/ops/filters/DibMorphology.h"

namespace {

// How often each row was visited, and whether the bands were contiguous and numbered below the count.
struct Visits {
    std::vector<std::atomic<int>> rows;
    std::atomic<bool> badBand{false};
    explicit Visits(int n) : rows(size_t(n)) {}
};

int RunBands(Visits& v, int64_t pixels) {
    const int rows = int(v.rows.size());
    std::atomic<int> largestBand{-1};
    const int count = ForImageBands(rows, pixels, [&](int band, int first, int last) {
        if (first >= last || first < 0 || last > rows) v.badBand = true;
        for (int r = first; r < last; ++r)
            ++v.rows[size_t(r)];
        int seen = largestBand;
        while (band > seen && !largestBand.compare_exchange_weak(seen, band)) {
        }
    });
    if (largestBand >= count) v.badBand = true;
    return count;
}

bool EachRowOnce(const Visits& v) {
    for (const auto& r : v.rows)
        if (r != 1) return false;
    return !v.badBand;
}

// The result of `command` on a copy of `image`, run on the pool, and run from inside a band (where it stays
// on one thread).
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> PooledAndInline(
    const TestDib& image, const std::function<bool(uint8_t**)>& command) {
    const auto runOnCopy = [&] {
        const std::vector<uint8_t> bytes = image.Bytes();
        auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
        std::memcpy(copy, bytes.data(), bytes.size());
        EXPECT_TRUE(command(&copy));
        const std::vector<uint8_t> result(copy, copy + DibBlockSize(*DibHeader(copy)));
        std::free(copy);
        return result;
    };
    const std::vector<uint8_t> pooled = runOnCopy();
    std::vector<uint8_t> inlineResult;
    ForImageBands(2, kImageBandMinPixels, [&](int band, int, int) {
        if (band == 0) inlineResult = runOnCopy();
    });
    return {pooled, inlineResult};
}

}  // namespace

TEST(ImageBandsTest, LargeImagesCoverEveryRowOnceAndSmallOnesStayOnTheCaller) {
    for (const int rows : {1, 7, 1000}) {
        Visits large(rows);
        const int count = RunBands(large, kImageBandMinPixels);
        EXPECT_EQ(count, std::min(rows, ImageBandCount())) << rows;
        EXPECT_TRUE(EachRowOnce(large)) << rows;
    }
    Visits small(1000);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    EXPECT_EQ(ForImageBands(1000, kImageBandMinPixels - 1,
                            [&](int, int first, int last) {
                                elsewhere = std::this_thread::get_id() != caller;
                                for (int r = first; r < last; ++r)
                                    ++small.rows[size_t(r)];
                            }),
              1);
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(EachRowOnce(small));
    EXPECT_EQ(ForImageBands(0, kImageBandMinPixels, [](int, int, int) { FAIL() << "no rows, no bands"; }), 0);
}

TEST(ImageBandsTest, NestedAndConcurrentCommandsStillCoverEveryRowOnce) {
    // A command called from a band runs there as one band.
    std::mutex lock;
    std::vector<int> nestedCounts;
    ForImageBands(16, kImageBandMinPixels, [&](int, int, int) {
        Visits inner(100);
        const int count = RunBands(inner, kImageBandMinPixels);
        std::lock_guard<std::mutex> hold(lock);
        nestedCounts.push_back(EachRowOnce(inner) ? count : -1);
    });
    for (const int count : nestedCounts)
        EXPECT_EQ(count, 1);
    // Commands from several threads at once: one has the pool, the others run on their own threads.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&failures] {
            for (int round = 0; round < 20; ++round) {
                Visits v(500);
                RunBands(v, kImageBandMinPixels);
                if (!EachRowOnce(v)) ++failures;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
}

TEST(ImageBandsTest, LargeImageCommandsGiveTheOneThreadResult) {
    // Above the banding size, with a width that leaves row padding.
    TestDib colour(1281, 900, 24);
    TestDib grey(1281, 900, 16);
    TestDib indexed(1281, 900, 8);
    TestDib deep(1281, 900, 36);
    std::mt19937 rng(11);
    for (TestDib* image : {&colour, &grey, &indexed, &deep}) {
        const size_t bytes = DibStride(*DibHeader(image->Get())) * size_t(image->Height());
        uint8_t* bits = DibBits(image->Get());
        for (size_t i = 0; i < bytes; ++i)
            bits[i] = uint8_t(rng());
    }
    const auto same = [](const std::pair<std::vector<uint8_t>, std::vector<uint8_t>>& results,
                         const char* what) {
        EXPECT_FALSE(results.first.empty()) << what;
        EXPECT_TRUE(results.first == results.second) << what;
    };
    same(PooledAndInline(colour, [](uint8_t** image) { return DibRotate(image, 30.0f, 1); }),
         "bicubic rotation");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibRotate(image, -12.5f, 0); }),
         "bilinear rotation");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibScale(image, 640, 451, 2); }), "scaling down");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibScale(image, 2000, 1400, 2); }), "scaling up");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibRotate90(image); }), "quarter turn");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibAutoLevel(*image, 0.01, 0.99); }),
         "automatic levels");
    // Tone and colour commands, pixel by pixel or through tables, over every depth they take.
    same(PooledAndInline(colour, [](uint8_t** image) { return DibAutoContrast(*image, 0.02, 0.98); }),
         "automatic contrast");
    same(PooledAndInline(indexed, [](uint8_t** image) { return DibAutoContrast(*image, 0.02, 0.98); }),
         "automatic contrast, palette");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibAdjustColor(*image, 2, 40, -20, 10.0); }),
         "hue, saturation and intensity");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibAdjustHms(*image, 30, 0, -20); }),
         "highlights and shadows");
    same(PooledAndInline(deep, [](uint8_t** image) { return DibGamma(*image, 0.6); }), "deep-colour gamma");
    same(PooledAndInline(deep, [](uint8_t** image) { return DibInvert(*image); }), "deep-colour invert");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibToGray(image); }), "to grey");
    same(
        PooledAndInline(colour, [](uint8_t** image) { return DibToBinary(image, DibAutoThreshold(*image)); }),
        "to black and white at the automatic threshold");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibExtractColor(image, 2); }), "green channel");
    // Convolution reads rows around each one as they were before the pass: a vector kernel twice with a
    // blend, and an off-centre kernel too large for the vector row, with a bias.
    same(PooledAndInline(colour,
                         [](uint8_t** image) {
                             return DibConvolve(*image, *BuiltinKernel(KernelFamily::Gauss, 2), 2, 7);
                         }),
         "gaussian, two passes");
    const KernelEntry heavy = KernelFromGrid(u"heavy", 0, 2, "900000 0 -3 / 5 1 5 / 0 70000 1", 9);
    same(PooledAndInline(indexed, [&heavy](uint8_t** image) { return DibConvolve(*image, heavy, 1, 10); }),
         "off-centre kernel");
    // Geometry that moves whole rows or pixels within rows; an odd height leaves a middle row alone.
    TestDib odd(1281, 901, 24);
    std::memcpy(DibBits(odd.Get()), DibBits(colour.Get()), DibStride(colour.Header()) * 900);
    same(PooledAndInline(odd, [](uint8_t** image) { return DibMirrorTopBottom(*image); }), "flip");
    same(PooledAndInline(indexed, [](uint8_t** image) { return DibMirrorLeftRight(*image); }), "mirror");
    same(PooledAndInline(colour,
                         [](uint8_t** image) {
                             return DibCropReplace(image, {3, 5, 1203, 880});
                         }),
         "crop");
    // The histogram against a count of its own.
    uint32_t counts[256];
    ASSERT_TRUE(DibHistogram(colour.Get(), counts, 2));
    uint32_t expected[256] = {};
    for (int y = 0; y < colour.Height(); ++y)
        for (int x = 0; x < colour.Width(); ++x)
            ++expected[colour.Pixel(x, y)[1]];
    EXPECT_EQ(std::memcmp(counts, expected, sizeof counts), 0);
}

// Filters read each pixel's neighbours as they were before the pass (or read counts of the whole image), so
// their bands must not see rows another band has already written.
TEST(ImageBandsTest, LargeImageFiltersGiveTheOneThreadResult) {
    TestDib colour(1281, 900, 24);
    TestDib grey(1281, 900, 8);
    std::mt19937 rng(5);
    for (TestDib* image : {&colour, &grey}) {
        // Smooth blobs rather than noise, so thinning and distances have shapes to work on.
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                const int bytes = image->Header().biBitCount / 8;
                for (int c = 0; c < bytes; ++c)
                    image->Pixel(x, y)[c] =
                        uint8_t((((x / 37) * 53 + (y / 29) * 97 + c * 31) % 256) ^ (rng() & 15));
            }
    }
    const auto same = [](const std::pair<std::vector<uint8_t>, std::vector<uint8_t>>& results,
                         const char* what) {
        EXPECT_FALSE(results.first.empty()) << what;
        EXPECT_TRUE(results.first == results.second) << what;
    };
    const KernelEntry& cross = *FlatElement(1);
    same(PooledAndInline(colour, [](uint8_t** image) { return DibSobel(*image); }), "sobel");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibRoberts(*image); }), "roberts");
    same(PooledAndInline(colour, [&](uint8_t** image) { return DibErode(*image, cross, 2); }), "erosion");
    same(PooledAndInline(grey, [&](uint8_t** image) { return DibDilate(*image, cross, 1); }), "dilation");
    same(PooledAndInline(grey, [&](uint8_t** image) { return DibGreyErode(*image, cross); }), "grey erosion");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibDistanceMap(*image, 50); }), "distance map");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibThin(*image, 50); }), "thinning");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibRankFilter(*image, 5, 2, 50); }), "median");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibRankFilter(*image, 3, 1, 20); }), "rank");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibEqualize(*image); }), "equalize");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibEqualize(*image); }), "grey equalize");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibLocalStretch(*image, 100); }),
         "local stretch");
    same(PooledAndInline(colour, [](uint8_t** image) { return DibColorQuantize(image, 8); }), "256 colours");
    same(PooledAndInline(grey, [](uint8_t** image) { return DibColorQuantize(image, 24); }),
         "palette to 24 bits");
}
