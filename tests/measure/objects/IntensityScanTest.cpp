// IntensityScanTest.cpp - luma and intensity statistics over shapes, and damaged images refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/IntensityScan.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/picfile/DibLayout.h"

namespace {

// A bottom-up 24-bit image whose pixel (x, y) has all three samples equal to value(x, y).
std::vector<uint8_t> GreyRgb24(int w, int h, int (*value)(int, int)) {
    BitmapInfoHeader hd{};
    hd.biSize = 40, hd.biWidth = w, hd.biHeight = h, hd.biPlanes = 1, hd.biBitCount = 24;
    std::vector<uint8_t> dib(DibBlockSize(hd));
    std::memcpy(dib.data(), &hd, sizeof hd);
    size_t stride = DibStride(hd);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bottom-up storage puts the last image row first after the 40 header bytes, so y = 0
            // lands in the final stride.
            uint8_t* p = dib.data() + 40 + size_t(h - 1 - y) * stride + 3 * size_t(x);
            p[0] = p[1] = p[2] = uint8_t(value(x, y));
        }
    return dib;
}

// An 8-bit image with a grey colour table, every pixel `g`.
std::vector<uint8_t> GreyPalette8(int w, int h, uint8_t g) {
    BitmapInfoHeader hd{};
    hd.biSize = 40, hd.biWidth = w, hd.biHeight = h, hd.biPlanes = 1, hd.biBitCount = 8;
    // Filling the whole block with g makes every pixel an index to table entry g; the header and
    // the colour table are then written over the front.
    std::vector<uint8_t> dib(DibBlockSize(hd), g);
    std::memcpy(dib.data(), &hd, sizeof hd);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            dib[40 + 4 * size_t(i) + size_t(c)] = uint8_t(i);
    return dib;
}

class ImageLayer : public RecordingLayer {
  public:
    // The span points into the layer's own vector, so replacing or resizing dib invalidates spans
    // handed out earlier.
    std::span<const uint8_t> ImageDib() const override { return dib; }
    std::vector<uint8_t> dib;
};

// A rectangle bound to its own image layer. The rectangle holds a pointer to the sibling member,
// so an instance must stay where it was built; a copy would still point at the old layer.
struct RectOnImage {
    ImageLayer layer;
    Rect rect;
    RectOnImage(uint32_t variant, IRect r, std::vector<uint8_t> dib) : rect(variant, {r.left, r.top}) {
        layer.dib = std::move(dib);
        rect.layer = &layer;
        // Bounds are assigned directly, so reversed or far-off corners reach the scan exactly as
        // the test wrote them.
        rect.bounds = r;
        rect.finished = true;
    }
};

// Within the 8 x 6 image the values run from 0 to 7 + 50 = 57 and never repeat, so a pixel read
// from a wrong place shows up in the statistics.
int Ramp(int x, int y) {
    return x + 10 * y;
}
int Flat(int, int) {
    return 100;
}

}  // namespace

TEST(IntensityScan, LumaTruncatesEachTermSeparately) {
    // 200 × 0.299 = 59.8, × 0.587 = 117.4, × 0.114 = 22.8: 59 + 117 + 22 = 198.
    EXPECT_EQ(LumaOf(200, 200, 200), 198u);
    // 65535 * 0.299 = 19594.965 truncates to 19594, showing that samples wider than 8 bits are
    // accepted.
    EXPECT_EQ(LumaOf(65535, 0, 0), uint32_t(65535 * 0.299));
}

TEST(IntensityScan, RectangleStatisticsOverTheBoxWithoutItsRightAndBottomEdges) {
    // A ramp image: the 2 x 2 box at (1, 1) holds 11, 12, 21, 22 (grey keeps its value only
    // where the three truncations do not lose; check against the table rule).
    RectOnImage o(kRectRectangle, {1, 1, 3, 3}, GreyRgb24(8, 6, Ramp));
    IntensityStats s;
    ASSERT_TRUE(o.rect.GetIntensityStats(s));
    // Truncation gives 3 + 6 + 1 = 10 for grey 11, then 11 for 12, and 20 for both 21 and 22. The
    // mean is therefore 15.25, not the 16.5 of the raw greys.
    std::vector<double> v{double(LumaOf(11, 11, 11)), double(LumaOf(12, 12, 12)), double(LumaOf(21, 21, 21)),
                          double(LumaOf(22, 22, 22))};
    double mean = (v[0] + v[1] + v[2] + v[3]) / 4, sq = 0;
    for (double x : v)
        sq += (x - mean) * (x - mean);
    EXPECT_EQ(s.count, 4u);
    EXPECT_DOUBLE_EQ(s.mean, mean);
    EXPECT_EQ(s.minimum, v[0]);
    EXPECT_EQ(s.maximum, v[3]);
    // The squared deviations sum to 90.75: divided by 4 for the population value, and by 3 for the
    // sample value, which is sqrt(30.25) = 5.5.
    EXPECT_DOUBLE_EQ(s.stdDev, std::sqrt(sq / 4));
    EXPECT_DOUBLE_EQ(s.sampleStdDev, std::sqrt(sq / 3));
}

TEST(IntensityScan, ShapesPartlyOrFarOutsideTheImageCountOnlyInsidePixels) {
    struct Case {
        IRect box;
        uint64_t count;
        bool ok;
    };
    // Expected counts come from clipping the box to columns 0 to 7 and rows 0 to 5. The box from
    // -5 to 2 keeps columns 0 and 1 and rows 0 and 1, which makes 4 pixels.
    const Case cases[] = {
        {{-5, -5, 2, 2}, 4, true},  // partly outside at the top left
        {{6, 4, 8, 6}, 4, true},    // right and bottom edges on the image's edges
        {{3, 2, 1, 0}, 4, true},    // points not normalised
        {{2, 2, 3, 3}, 1, false},   // one pixel: no statistics
        {{2, 2, 2, 5}, 0, false},   // empty box
        {{-2000000000, -2000000000, 2000000000, 2000000000},
         48,
         true},  // huge coordinates walk the image only
        {{100000, 100000, 2000000000, 2000000000}, 0, false},
    };
    for (const Case& c : cases) {
        RectOnImage o(kRectRectangle, c.box, GreyRgb24(8, 6, Flat));
        IntensityStats s;
        EXPECT_EQ(o.rect.GetIntensityStats(s), c.ok) << c.box.left << "," << c.box.top;
        // The count is filled in even when the call reports failure: a single pixel gives 1,
        // although n - 1 = 0 leaves no sample deviation.
        EXPECT_EQ(s.count, c.count) << c.box.left << "," << c.box.top;
    }
}

TEST(IntensityScan, EllipseCountsPixelsInsideTheInscribedEllipse) {
    RectOnImage o(kRectEllipse, {0, 0, 4, 4}, GreyRgb24(8, 6, Flat));
    IntensityStats s;
    ASSERT_TRUE(o.rect.GetIntensityStats(s));
    // Centre (2, 2), radii 2: the corner pixels (0,0), (0,1), (1,0) and their mirrors fall outside.
    int inside = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            inside += (y - 2) * (y - 2) / 4.0 + (x - 2) * (x - 2) / 4.0 <= 1;
    // Five of the sixteen box pixels drop out, which leaves 11.
    EXPECT_EQ(s.count, uint64_t(inside));
    EXPECT_EQ(s.stdDev, 0);
}

TEST(IntensityScan, GreyPaletteLumaCanFallBelowTheGreyValue) {
    RectOnImage o(kRectRectangle, {0, 0, 3, 3}, GreyPalette8(5, 5, 200));
    IntensityStats s;
    ASSERT_TRUE(o.rect.GetIntensityStats(s));
    // Index 200 is looked up as the colour (200, 200, 200) and weighted like any other, so the
    // result is 198 and not the index.
    EXPECT_EQ(s.mean, 198);
}

TEST(IntensityScan, UnfinishedObjectsAndObjectsWithoutAnImageHaveNoStatistics) {
    RectOnImage unfinished(kRectRectangle, {0, 0, 3, 3}, GreyRgb24(8, 6, Flat));
    unfinished.rect.finished = false;
    IntensityStats s;
    EXPECT_FALSE(unfinished.rect.GetIntensityStats(s));
    // An empty vector makes the layer hand out an empty span, the case of a layer without an
    // image.
    RectOnImage noImage(kRectRectangle, {0, 0, 3, 3}, {});
    EXPECT_FALSE(noImage.rect.GetIntensityStats(s));
    // A line encloses no pixels, so even a finished one over a valid image is refused.
    RectOnImage line(kRectLine, {0, 0, 3, 3}, GreyRgb24(8, 6, Flat));
    EXPECT_FALSE(line.rect.GetIntensityStats(s));
}

TEST(IntensityScan, TruncatedAndCorruptedImagesAreRefused) {
    std::vector<uint8_t> good = GreyRgb24(8, 6, Flat);
    DibLumaReader reader;
    ASSERT_TRUE(reader.Attach(good));
    // Prefixes of 0, 7, 14 bytes and so on cut the block inside the header as well as inside the
    // pixel rows.
    for (size_t n = 0; n < good.size(); n += 7)
        EXPECT_FALSE(reader.Attach(std::span<const uint8_t>(good.data(), n))) << n;
    std::vector<uint8_t> wide = good;
    // The width sits at offset 4, after biSize. At 1048576 pixels one 24-bit row would need
    // 3145728 bytes, far more than the buffer holds.
    int32_t width = 1 << 20;
    std::memcpy(wide.data() + 4, &width, 4);
    EXPECT_FALSE(reader.Attach(wide));
}
