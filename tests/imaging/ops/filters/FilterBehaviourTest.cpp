// FilterBehaviourTest.cpp - the bitmap filters on small fixtures that show each rule: normalisation,
// strength and bias, borders, refusals, histogram curves, tiles, edges, distances and thinning.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../DibTestImages.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphGrey.h"
#include "imaging/ops/filters/DibMorphology.h"
#include "imaging/ops/filters/FilterFrame.h"

namespace {

// Writes one byte per pixel, which is the whole sample at 8 bits; on a 24-bit picture it would set
// only the blue channel.
void FillGrey(TestDib& dib, int v) {
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            dib.Pixel(x, y)[0] = uint8_t(v);
}

uint8_t At(const TestDib& dib, int x, int y) {
    return dib.Pixel(x, y)[0];
}

constexpr int kCrossShape = 3;

// Builds a test kernel from text: "/" ends a row, a number is a tap's weight, and "." leaves that
// place out. The middle cell of a 3 x 3 grid lies over the pixel being computed.
KernelEntry Kernel(std::string_view grid, int bias = 0) {
    return KernelFromGrid(u"k", 1, 1, grid, bias);
}

}  // namespace

TEST(FilterBehaviour, ConvolutionNormalisesThenBlendsThenAddsBias) {
    TestDib flat(5, 5, 8);
    FillGrey(flat, 90);
    // The weights sum to 0, so a flat 90 gives 8 * 90 - 8 * 90 = 0 in the inner pixels.
    ASSERT_TRUE(DibConvolve(flat.Get(), Kernel("-1 -1 -1 / -1 8 -1 / -1 -1 -1"), 1, 10));
    EXPECT_EQ(At(flat, 2, 2), 0);
    EXPECT_EQ(At(flat, 0, 0), 90);  // the border keeps its input
    // The filter works in place, so the picture is filled again before the next kernel.
    FillGrey(flat, 90);
    ASSERT_TRUE(DibConvolve(flat.Get(), SculptKernel(), 1, 10));
    EXPECT_EQ(At(flat, 2, 2), 128);

    // Nine taps averaging to 10.9 give 10.
    TestDib average(3, 3, 8);
    // One pixel of 18 and eight of 10 sum to 98, and 98 / 9 is cut down to 10; rounding to the
    // nearest level would give 11.
    FillGrey(average, 10);
    average.Pixel(0, 0)[0] = 18;
    ASSERT_TRUE(DibConvolve(average.Get(), Kernel("1 1 1 / 1 1 1 / 1 1 1"), 1, 10));
    EXPECT_EQ(At(average, 1, 1), 10);

    // Strength 0 must give back every byte, even with Sculpt, which takes a flat picture to 128 at
    // full strength.
    TestDib untouched(4, 4, 24);
    untouched.Fill(1, 2, 3);
    const auto before = untouched.Bytes();
    EXPECT_TRUE(DibConvolve(untouched.Get(), SculptKernel(), 0, 10));
    EXPECT_EQ(untouched.Bytes(), before);
}

TEST(FilterBehaviour, StrengthBlendsWithTheInputBeforeTheBias) {
    // The kernel takes the lower-right neighbour: the centre moves from 100 to 160 at full strength.
    const KernelEntry shift = Kernel(". . . / . . . / . . 1");
    // Strength counts in tenths. At 5 the blend is 100 + (160 - 100) * 5 / 10 = 130, and a bias of
    // -200 then clamps it to 0. Bias is not scaled by strength, so strength 0 with bias 7 still
    // moves 100 to 107.
    for (const auto& [strength, bias, expected] :
         {std::tuple{10, 0, 160}, {5, 0, 130}, {0, 7, 107}, {5, -200, 0}}) {
        TestDib dib(3, 3, 8);
        FillGrey(dib, 100);
        dib.Pixel(2, 2)[0] = 160;
        KernelEntry k = shift;
        k.bias = bias;
        ASSERT_TRUE(DibConvolve(dib.Get(), k, 1, strength));
        EXPECT_EQ(At(dib, 1, 1), expected) << strength << " " << bias;
    }
}

TEST(FilterBehaviour, EachPassReadsOnlyThePreviousPass) {
    // The left neighbour's value, two passes: a single bright pixel moves two columns right.
    TestDib dib(7, 3, 8);
    FillGrey(dib, 0);
    dib.Pixel(1, 1)[0] = 200;
    // The bright value goes from x = 1 to 2, then to 3. Filtering in place from left to right
    // would lose it: x = 1 would take the 0 from x = 0 before x = 2 had read it.
    ASSERT_TRUE(DibConvolve(dib.Get(), Kernel(". . . / 1 . . / . . ."), 2, 10));
    EXPECT_EQ(At(dib, 3, 1), 200);
    EXPECT_EQ(At(dib, 2, 1), 0);
}

TEST(FilterBehaviour, FullWidthImagesAreFilteredWholeAndOtherDepthsRefused) {
    // A row of 22000 pixels at 3 bytes is 66000 bytes, more than 16 bits can count, and the pixels
    // checked lie near its far end.
    constexpr int kWide = 22000;
    TestDib wide(kWide, 3, 24);
    wide.Fill(0, 0, 0);
    // With three rows only row 1 is inside the border. The pixel to the left of this one sees it
    // through the Gauss weight 2 of 16, so it gets 255 * 2 / 16 = 31.
    wide.SetBgr(kWide - 2, 1, 255, 255, 255);
    ASSERT_TRUE(DibConvolve(wide.Get(), *BuiltinKernel(KernelFamily::Gauss, 0), 1, 10));
    EXPECT_EQ(wide.Pixel(kWide - 3, 1)[0], 255 * 2 / 16);
    // Sobel runs on the blurred picture. The blur has put 31 at kWide - 3, so kWide - 4 now has a
    // bright neighbour; in the unblurred picture the nearest one was two columns away.
    ASSERT_TRUE(DibSobel(wide.Get()));
    EXPECT_GT(wide.Pixel(kWide - 4, 1)[2], 0);

    // Convolution, erosion and the rank filter work on 8 and 24 bits; they must answer false for
    // these depths.
    for (int bits : {1, 4, 16, 32, 48}) {
        TestDib other(4, 4, bits);
        EXPECT_FALSE(DibConvolve(other.Get(), *BuiltinKernel(KernelFamily::Gauss, 0), 1, 10)) << bits;
        EXPECT_FALSE(DibErode(other.Get(), *FlatElement(0), 1)) << bits;
        EXPECT_FALSE(DibRankFilter(other.Get(), 3, 1, 50)) << bits;
    }
    // Eight rows of 8 bytes need 64, but the header now claims 56, one row short, so the filter
    // must refuse the block rather than trust the width and height.
    TestDib shortBlock(8, 8, 8);
    DibHeader(shortBlock.Get())->biSizeImage = 8 * 7;
    EXPECT_FALSE(DibConvolve(shortBlock.Get(), *BuiltinKernel(KernelFamily::Gauss, 0), 1, 10));
    EXPECT_FALSE(DibConvolve(nullptr, *BuiltinKernel(KernelFamily::Gauss, 0), 1, 10));
}

TEST(FilterBehaviour, HistogramCurvesOnFlatAndGreyImages) {
    TestDib flat(6, 6, 8);
    for (auto op : {DibEqualize, DibStretch}) {
        // A flat picture has no range to stretch and a single level to equalise; both curves send
        // that level to 255.
        FillGrey(flat, 100);
        ASSERT_TRUE(op(flat.Get()));
        EXPECT_EQ(At(flat, 3, 3), 255);
    }
    // A grey 24-bit picture stays grey through the global curves.
    TestDib grey(16, 4, 24);
    // Sixteen grey columns rise from 0 to 240 in steps of 16.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 4; ++y)
            grey.SetBgr(x, y, x * 16, x * 16, x * 16);
    for (auto op : {DibEqualize, DibEqualizeLog, DibEqualizeExp, DibStretch}) {
        TestDib copy(16, 4, 24);
        // Each curve overwrites its picture, so each one starts from a fresh copy of the whole
        // block.
        std::memcpy(copy.Get(), grey.Get(), grey.Bytes().size());
        ASSERT_TRUE(op(copy.Get()));
        for (int x = 0; x < 16; ++x) {
            const uint8_t* p = copy.Pixel(x, 0);
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
        }
        // The brightest column, 240, has to reach the top of the scale under all four curves, give
        // or take one level.
        EXPECT_GE(copy.Pixel(15, 0)[0], 254);
    }
    // At 16 bits the global curve answers false while the tiled one answers true, so the two
    // return values cannot be read alike.
    TestDib deep(4, 4, 16);
    EXPECT_FALSE(DibEqualize(deep.Get()));
    EXPECT_TRUE(DibLocalEqualize(deep.Get(), 2));
}

TEST(FilterBehaviour, TilesFromTheTopLeftWithTheRemainderInTheLastOnes) {
    // Width 100 with tiles of 30: columns of 30, 30 and 40. Each column holds a ramp of its own;
    // equalised per tile, every tile reaches 255 in its last column.
    TestDib dib(100, 30, 8);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y)
            dib.Pixel(x, y)[0] = uint8_t(x);
    ASSERT_TRUE(DibLocalEqualize(dib.Get(), 30));
    for (int last : {29, 59, 99})
        EXPECT_EQ(At(dib, last, 0), 255) << last;
    // Column 60 is the darkest of the last tile and holds one column in 40, so its cumulative
    // share is about 255 / 40 = 6. Equalised over the whole picture it would be about 61 % of the
    // scale, near 155.
    EXPECT_LT(At(dib, 60, 0), 10);

    // No whole tile of 11 fits into 10 x 10 pixels. The call still succeeds and leaves every byte
    // alone, although stretching a flat picture would have sent it to 255.
    TestDib small(10, 10, 8);
    FillGrey(small, 40);
    const auto before = small.Bytes();
    EXPECT_TRUE(DibLocalStretch(small.Get(), 11));
    EXPECT_EQ(small.Bytes(), before);
    // A colour pixel keeps its channel ratio under the tiled curves.
    TestDib colour(4, 4, 24);
    // Blue, green and red stand at 1 : 2 : 3 in every pixel. Equalising each channel alone would
    // give all three the same rank and pull the ratio to 1; the tolerance leaves room for rounding
    // to whole levels.
    for (int i = 0; i < 16; ++i)
        colour.SetBgr(i % 4, i / 4, 10 + i, 20 + 2 * i, 30 + 3 * i);
    ASSERT_TRUE(DibLocalEqualize(colour.Get(), 4));
    const uint8_t* p = colour.Pixel(0, 0);
    EXPECT_NEAR(double(p[2]) / p[0], 3.0, 0.35);
}

TEST(FilterBehaviour, RankZeroIsTheMinimumAndHundredTheMaximum) {
    TestDib dib(3, 3, 8);
    // The values fall from 90 at the top left to 10 at the bottom right, and the window around the
    // centre covers all nine. The centre itself is 50, so neither expected result can be the input
    // left as it was.
    for (int i = 0; i < 9; ++i)
        dib.Pixel(i % 3, i / 3)[0] = uint8_t(10 * (9 - i));
    TestDib low(3, 3, 8);
    std::memcpy(low.Get(), dib.Get(), dib.Bytes().size());
    ASSERT_TRUE(DibRankFilter(low.Get(), 3, 1, 0));
    EXPECT_EQ(At(low, 1, 1), 10);
    ASSERT_TRUE(DibRankFilter(dib.Get(), 3, 1, 100));
    EXPECT_EQ(At(dib, 1, 1), 90);
    // Three selections the dispatcher must turn down with false instead of running some other
    // operation.
    EXPECT_FALSE(DibEnhanceFilter(dib.Get(), 3, 1, 10, 8, 50, kEnhanceMedian, 0, 0));
    EXPECT_FALSE(DibEnhanceFilter(dib.Get(), 0, 1, 10, 8, 50, 6, 0, 0));
    EXPECT_FALSE(DibEnhanceFilter(dib.Get(), 0, 1, 10, 8, 50, kEnhanceHistogram, 0, 4));
}

TEST(FilterBehaviour, SobelAndRobertsResponses) {
    TestDib step(8, 6, 8);
    // The step lies between columns 3 and 4. Either one sees 0 on one side and 255 on the other,
    // so the sum 4 * 255 = 1020 clamps to 255, and all other columns give 0. Row 0 is checked
    // because Sobel answers on the border too: had it kept its input there, columns 5 to 7 would
    // show 255.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            step.Pixel(x, y)[0] = x < 4 ? 0 : 255;
    ASSERT_TRUE(DibSobel(step.Get()));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(At(step, x, 0), (x == 3 || x == 4) ? 255 : 0) << x;

    // Rows alternate between 0 and 255, so the diagonal differences of Roberts see the full step.
    // Sobel would find nothing inside this pattern, as it compares the rows above and below, which
    // are equal here.
    TestDib rows(5, 6, 24);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) {
            const int v = y % 2 ? 255 : 0;
            rows.SetBgr(x, y, v, v, v);
        }
    ASSERT_TRUE(DibRoberts(rows.Get()));
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(rows.Pixel(2, y)[1], 255) << y;

    // A flat picture has no edges, so each operation answers 0, except Sculpt, whose resting level
    // is 128.
    for (int op : {kEdgeSobel, kEdgeRoberts, kEdgeSculpt, kEdgeLaplace, kEdgeHorizontal, kEdgeVertical}) {
        TestDib flat(6, 6, 8);
        FillGrey(flat, 77);
        ASSERT_TRUE(DibEdgeFilter(flat.Get(), 0, 1, 10, op));
        EXPECT_EQ(At(flat, 3, 3), op == kEdgeSculpt ? 128 : 0) << op;
    }
    // A 2 x 2 picture has no room for a 3 x 3 neighbourhood, so Sobel refuses it.
    TestDib tiny(2, 2, 8);
    EXPECT_FALSE(DibSobel(tiny.Get()));
    EXPECT_FALSE(DibEdgeFilter(tiny.Get(), 0, 1, 10, 4));
    EXPECT_FALSE(DibEdgeFilter(tiny.Get(), 3, 1, 10, kEdgeLaplace));
}

TEST(FilterBehaviour, FlatMorphologyAtBordersAndDispatcherCodes) {
    // "Square 2x2" reaches right and down: a bright square loses its right column and bottom row.
    TestDib dib(8, 8, 8);
    FillGrey(dib, 0);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            dib.Pixel(x, y)[0] = 200;
    // Each pixel takes the minimum of itself and its right, lower and lower-right neighbours. (4,
    // 4) still sees only bright pixels, while (5, 3) reaches column 6 and (3, 5) reaches row 6,
    // both dark.
    ASSERT_TRUE(DibMorphology(dib.Get(), 8, 1, 10, 0, 0, kMorphErode, 0));
    EXPECT_EQ(At(dib, 2, 2), 200);
    EXPECT_EQ(At(dib, 4, 4), 200);
    EXPECT_EQ(At(dib, 5, 3), 0);
    EXPECT_EQ(At(dib, 3, 5), 0);

    TestDib corner(5, 5, 8);
    FillGrey(corner, 0);
    corner.Pixel(0, 0)[0] = 250;
    // Taps outside the picture are skipped, so the corner keeps its own 250 and its right
    // neighbour picks it up through the left arm of the cross.
    ASSERT_TRUE(DibDilate(corner.Get(), *FlatElement(kCrossShape), 1));
    EXPECT_EQ(At(corner, 0, 0), 250);
    EXPECT_EQ(At(corner, 1, 0), 250);

    // Refused in turn: a gradient on a colour picture, element 7 when the codes run from 0 to 6,
    // and a depth argument of 16 for a picture of 24 bits.
    TestDib colour(4, 4, 24);
    EXPECT_FALSE(DibMorphology(colour.Get(), 24, 1, 10, 0, 0, kMorphGradient, 50));
    EXPECT_FALSE(DibMorphology(colour.Get(), 24, 1, 10, 7, 0, kMorphErode, 50));
    EXPECT_FALSE(DibMorphology(colour.Get(), 16, 1, 10, 0, 0, kMorphErode, 50));
    EXPECT_TRUE(DibMorphology(dib.Get(), 8, 1, 10, 6, 2, kMorphNothing, 50));
}

// Flat erosion and dilation by every element against the plain rule, tap by tap: the extreme over the taps
// inside the picture, the pixel kept where that is the neutral level; in grey and colour, on a small odd
// picture and (erosion by the 5 x 5 disc, in grey) on one large enough to be worked in bands, with runs of
// the neutral levels in the noise.
TEST(FilterBehaviour, FlatMorphologyEqualsTheExtremeOverItsTaps) {
    constexpr int kShapes = 7;
    constexpr int kCircle5 = 4;
    struct Case {
        int w, h, bits, firstShape, lastShape;
        bool dilation;
    };
    // Rows of 67, 201 and 1025 bytes are not multiples of 4, so each ends in padding that the
    // filters must step over.
    for (const Case test : {Case{67, 41, 8, 0, kShapes - 1, true}, Case{67, 41, 24, 0, kShapes - 1, true},
                            Case{1025, 1024, 8, kCircle5, kCircle5, false}}) {
        TestDib source(test.w, test.h, test.bits);
        std::mt19937 rng(11);
        // The frame gives access to the source's own pixels: the noise is written through it, and
        // the expected values are later read through it.
        const auto frame = FilterFrameOf(source.Get());
        ASSERT_TRUE(frame);
        const int ch = frame->channels;
        // The first five of every 97 bytes alternate between 0 and 255, which plants both neutral
        // levels among the random values.
        for (int y = 0; y < frame->height; ++y)
            for (size_t i = 0; i < size_t(frame->width) * size_t(ch); ++i)
                frame->Row(y)[i] = i % 97 < 5 ? uint8_t(i % 2 * 255) : uint8_t(rng());
        for (int shape = test.firstShape; shape <= test.lastShape; ++shape) {
            for (bool erode : {true, false}) {
                if (!erode && !test.dilation) continue;
                const KernelEntry& element = *FlatElement(shape);
                TestDib result(test.w, test.h, test.bits);
                // Only the copy is filtered; the source has to stay as it is, since it is the
                // reference for every shape.
                std::copy_n(source.Get(), DibBlockSize(source.Header()), result.Get());
                ASSERT_TRUE(erode ? DibErode(result.Get(), element, 1) : DibDilate(result.Get(), element, 1));
                const auto out = FilterFrameOf(result.Get());
                const uint8_t neutral = erode ? 255 : 0;
                int wrong = 0;
                for (int y = 0; y < frame->height; ++y)
                    for (int x = 0; x < frame->width; ++x)
                        for (int c = 0; c < ch; ++c) {
                            // Erosion starts from 255 and dilation from 0, levels that any other
                            // sample replaces.
                            uint8_t extreme = neutral;
                            for (const KernelTap tap : element.taps) {
                                const int sx = x + tap.dx, sy = y + tap.dy;
                                if (sx < 0 || sy < 0 || sx >= frame->width || sy >= frame->height) continue;
                                const uint8_t v = frame->Row(sy)[sx * ch + c];
                                extreme = erode ? std::min(extreme, v) : std::max(extreme, v);
                            }
                            // This matters for elements that leave their centre out: a pixel of 10
                            // whose taps are all 255 stays 10 under erosion. Where the centre is a
                            // tap, a neutral extreme means the pixel has that level already.
                            const uint8_t expected = extreme == neutral ? frame->Row(y)[x * ch + c] : extreme;
                            // Mismatches are counted and checked once per shape, so a broken
                            // filter gives one message, not one for every sample.
                            wrong += out->Row(y)[x * ch + c] != expected;
                        }
                EXPECT_EQ(wrong, 0) << test.w << " x " << test.h << ", " << test.bits << "-bit, shape "
                                    << shape << (erode ? ", erosion" : ", dilation");
            }
        }
    }
}

TEST(FilterBehaviour, DistanceMapNearOneHoleAndAcrossLongRuns) {
    TestDib hole(9, 9, 8);
    FillGrey(hole, 200);
    hole.Pixel(4, 4)[0] = 0;
    // Keep the picture's edges far: a ring of background two pixels out.
    ASSERT_TRUE(DibDistanceMap(hole.Get(), 50));
    EXPECT_EQ(At(hole, 4, 4), 0);
    // A sample is ten times the whole part of the distance: the diagonal neighbours are 1.41
    // pixels away and get 10, like the direct ones.
    for (const auto& [x, y] : {std::pair{3, 4}, {5, 4}, {4, 3}, {4, 5}, {3, 3}, {5, 5}})
        EXPECT_EQ(At(hole, x, y), 10) << x << "," << y;

    // Runs wider than a sample can count keep their true distance: no pixel of a wide bright band
    // 30 rows high is nearer than 15 pixels to the dark rows around it.
    constexpr int kWide = 600;
    // The bright rows are 5 to 34. Row 20 is 16 rows from row 4 and 15 from row 35, so it must
    // read 150. That holds in the first and last columns too, so the sides of the picture do not
    // count as background.
    TestDib band(kWide, 40, 8);
    FillGrey(band, 0);
    for (int y = 5; y < 35; ++y)
        for (int x = 0; x < kWide; ++x)
            band.Pixel(x, y)[0] = 255;
    ASSERT_TRUE(DibDistanceMap(band.Get(), 50));
    for (int x = 0; x < kWide; ++x)
        ASSERT_EQ(At(band, x, 20), 150) << x;
}

TEST(FilterBehaviour, ThinningKeepsLinesAndDots) {
    TestDib dib(12, 12, 8);
    FillGrey(dib, 0);
    // The line is already one pixel wide and must not lose its ends, nor may the single dot
    // vanish. Both are drawn at 255, the level thinning writes for what it keeps, so the bytes can
    // be compared whole.
    for (int x = 3; x < 9; ++x)
        dib.Pixel(x, 5)[0] = 255;
    dib.Pixel(3, 9)[0] = 255;
    const auto before = dib.Bytes();
    ASSERT_TRUE(DibThin(dib.Get(), 50));
    EXPECT_EQ(dib.Bytes(), before);

    // A thick bar thins to a line one pixel wide inside it.
    TestDib bar(16, 11, 8);
    FillGrey(bar, 0);
    for (int y = 3; y < 8; ++y)
        for (int x = 3; x < 13; ++x)
            bar.Pixel(x, y)[0] = 240;
    ASSERT_TRUE(DibThin(bar.Get(), 50));
    int lit = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 16; ++x) {
            lit += At(bar, x, y) == 255;
            if (At(bar, x, y)) {
                EXPECT_TRUE(y >= 3 && y < 8 && x >= 3 && x < 13);
            }
        }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 20);

    // Level 100 lies below half scale, 127, so the whole picture is background and is cleared to
    // 0.
    TestDib dark(8, 8, 8);
    FillGrey(dark, 100);
    ASSERT_TRUE(DibThin(dark.Get(), 50));
    for (uint8_t v :
         dark.Bytes().size() ? std::vector<uint8_t>{At(dark, 4, 4), At(dark, 0, 0)} : std::vector<uint8_t>{})
        EXPECT_EQ(v, 0);
}
