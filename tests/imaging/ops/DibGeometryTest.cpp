// DibGeometryTest.cpp - rotation, quarter turns, mirroring, scaling and cropping of packed images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DibTestImages.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibSampling.h"

namespace {

// A 24-bit picture whose every pixel tells its own position.
void FillPositions(TestDib& dib) {
    // Blue holds x, green y and red their sum, each cut to a byte, so a test can read a source
    // position back from a moved pixel while the sides stay within 256.
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            dib.SetBgr(x, y, x & 0xFF, y & 0xFF, (x + y) & 0xFF);
}

// Looks at three bytes, which suits the 24-bit pictures it is used on.
bool IsWhite(const uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

}  // namespace

TEST(DibGeometryTest, FortyFiveDegreesGivesTheSpecifiedSizeWithWhiteCornersAndCentredContent) {
    for (int quality : {0, 3}) {
        TestDib dib(100, 50, 24);
        dib.Fill(10, 20, 30);
        ASSERT_TRUE(DibRotate(dib.Slot(), 45.0f, quality));
        // Both sides come to (100 + 50) * 0.7071 = 106.07, cut to 106.
        ASSERT_EQ(dib.Width(), 106);
        ASSERT_EQ(dib.Height(), 106);
        for (auto [x, y] : {std::pair{0, 0}, {105, 0}, {0, 105}, {105, 105}})
            EXPECT_TRUE(IsWhite(dib.Pixel(x, y))) << x << "," << y << " quality " << quality;
        // The source is one flat colour, so the centre must keep it exactly whichever sampler the
        // quality selects.
        const uint8_t* centre = dib.Pixel(53, 53);
        EXPECT_EQ(centre[0], 10);
        EXPECT_EQ(centre[2], 30);
    }
}

TEST(DibGeometryTest, WholeTurnsAndTinyAnglesAreRefusedAndChangeNothing) {
    TestDib dib(20, 10, 24);
    FillPositions(dib);
    const std::vector<uint8_t> before = dib.Bytes();
    // Whole turns in either direction and an angle as small as 0.005 all count as no rotation: the
    // call returns false and the bytes stay as they were.
    for (float angle : {360.0f, 720.0f, 0.005f, 0.0f, -360.0f}) {
        EXPECT_FALSE(DibRotate(dib.Slot(), angle, 0)) << angle;
        EXPECT_EQ(dib.Bytes(), before) << angle;
    }
}

TEST(DibGeometryTest, QuarterTurnsMovePixelsAsDisplayed) {
    for (int bits : {1, 4, 8, 24}) {
        // Seven pixels do not fill whole bytes at 1 or 4 bits, and the rows carry padding at each
        // of these depths, so a turn that miscounts either shows up.
        TestDib dib(7, 5, bits);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                if (bits == 24)
                    dib.SetBgr(x, y, x, y, 7);
                else
                    DibSetIndex(DibBits(dib.Get()) + DibStride(dib.Header()) * size_t(4 - y), x, bits,
                                (x * 3 + y) % (1 << std::min(bits, 8)));
            }
        // A turn replaces the picture behind the slot, so the comparison needs a separate copy.
        TestDib original(7, 5, bits);
        std::memcpy(original.Get(), dib.Get(), DibBlockSize(dib.Header()));
        // Reduces a pixel of any tested depth to one number: the palette index, or blue plus green
        // * 256 at 24 bits. Pixel (6, 4) gives 6 + 1024 = 1030 there.
        auto at = [](const TestDib& d, int x, int y) {
            const int b = d.Bits();
            if (b == 24) return int(d.Pixel(x, y)[0]) | int(d.Pixel(x, y)[1]) << 8;
            return DibGetIndex(DibBits(d.Get()) + DibStride(d.Header()) * size_t(d.Height() - 1 - y), x, b);
        };
        // 450 degrees is a quarter turn clockwise: (x, y) shows (y, H - 1 - x).
        ASSERT_TRUE(DibRotate(dib.Slot(), 450.0f, 0)) << bits;
        ASSERT_EQ(dib.Width(), 5);
        ASSERT_EQ(dib.Height(), 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(at(dib, x, y), at(original, y, 4 - x)) << bits << " " << x << "," << y;
        // Three more quarter turns bring the picture back, and the whole image must match, not
        // just the visible pixels.
        ASSERT_TRUE(DibRotate270(dib.Slot()));
        EXPECT_EQ(dib.Bytes(), original.Bytes()) << bits;
        ASSERT_TRUE(DibRotate180(dib.Slot()));
        ASSERT_TRUE(DibRotate180(dib.Slot()));
        EXPECT_EQ(dib.Bytes(), original.Bytes()) << bits;
    }
    TestDib deep(4, 3, 48);
    // The direct quarter turn does not take 48-bit pictures.
    EXPECT_FALSE(DibRotate90(deep.Slot()));
}

TEST(DibGeometryTest, MinusNinetyTurnsCounterClockwiseThroughTheSampler) {
    TestDib dib(6, 4, 24);
    FillPositions(dib);
    ASSERT_TRUE(DibRotate(dib.Slot(), -90.0f, 0));
    // The sides must swap exactly. The cosine of a quarter turn is not quite zero in floating
    // point, and a size rounded up from it would gain a row or column.
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(dib.Height(), 6);
}

TEST(DibGeometryTest, ArbitraryRotationSamplesEveryDeepAndWideDepth) {
    // No blank image passes for a rotation: the covered centre carries the source's samples.
    for (int bits : {32, 48, 36, 12, 16}) {
        // The picture is flat, so any weighted mean of neighbours gives the same value back and
        // the expected sample does not depend on the interpolation.
        TestDib dib(40, 30, bits);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // 32-bit pixels are four bytes; the other depths hold 16-bit samples, one for the
                // deep greys and three for colour.
                if (bits == 32)
                    std::memset(dib.Pixel(x, y), 77, 4);
                else
                    for (int s = 0; s < (IsDeepGreyDepth(bits) ? 1 : 3); ++s)
                        dib.Samples(x, y)[s] = 1000;
            }
        ASSERT_TRUE(DibRotate(dib.Slot(), 30.0f, 1)) << bits;
        const int cx = dib.Width() / 2, cy = dib.Height() / 2;
        if (bits == 32)
            EXPECT_EQ(dib.Pixel(cx, cy)[1], 77);
        else
            EXPECT_EQ(dib.Samples(cx, cy)[0], 1000) << bits;
        // The uncovered corner is white for the depth: its largest sample.
        if (bits == 36) {
            // White follows the depth and not the storage: 36-bit samples sit in 16 bits but end
            // at 4095.
            EXPECT_EQ(dib.Samples(0, 0)[0], 4095);
        }
    }
}

TEST(DibGeometryTest, ScaleHalvesSizeAndScalesResolutionRoundingAway) {
    TestDib dib(200, 100, 24);
    FillPositions(dib);
    DibHeader(dib.Get())->biXPelsPerMeter = 3937;
    DibHeader(dib.Get())->biYPelsPerMeter = 3937;
    ASSERT_TRUE(DibScale(dib.Slot(), 100, 50, -1));
    EXPECT_EQ(dib.Width(), 100);
    EXPECT_EQ(dib.Height(), 50);
    // 3937 / 2 = 1968.5, which goes up to 1969.
    EXPECT_EQ(dib.Header().biXPelsPerMeter, 1969);
    // The size field must describe the new picture: 100 pixels of 3 bytes make a 300-byte row,
    // 15000 bytes in all.
    EXPECT_EQ(dib.Header().biSizeImage, DibStride(dib.Header()) * 50);
}

TEST(DibGeometryTest, ScaleRefusesImpossibleSizesAndLeavesTheImage) {
    TestDib dib(30, 20, 24);
    FillPositions(dib);
    const std::vector<uint8_t> before = dib.Bytes();
    const uint8_t* block = dib.Get();
    // 70000 by 70000 at 24 bits would need about 14.7 billion bytes, more than a 32-bit size field
    // can hold. The last pair is the picture's own size, where there is nothing to scale.
    for (auto [w, h] : {std::pair{0, 100}, {100, 0}, {-5, 10}, {70000, 70000}, {30, 20}}) {
        EXPECT_FALSE(DibScale(dib.Slot(), w, h, 1)) << w << "x" << h;
        // The slot must still point to the same block, so a refusal may not even swap in an equal
        // copy.
        EXPECT_EQ(dib.Get(), block);
        EXPECT_EQ(dib.Bytes(), before);
    }
}

TEST(DibGeometryTest, OwnResamplerHandlesPaletteWideAndDeepGreyDepths) {
    for (int bits : {8, 4, 32, 16}) {
        TestDib dib(16, 16, bits);
        if (bits == 16)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    dib.Samples(x, y)[0] = 5000;
        if (bits == 32)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    std::memset(dib.Pixel(x, y), 90, 4);
        // The second method works on the result of the first: 16 by 16 goes to 8 by 8, then to 16
        // by 8, so one pass shrinks and the other widens.
        for (int method : {1, 2}) {
            ASSERT_TRUE(DibScale(dib.Slot(), method == 1 ? 8 : 16, 8, method)) << bits;
            if (bits == 16) {
                // A flat source must stay flat, because the weights of each output have to add up
                // to one.
                EXPECT_EQ(dib.Samples(3, 3)[0], 5000);
            }
            if (bits == 32) {
                EXPECT_EQ(dib.Pixel(3, 3)[2], 90);
            }
        }
    }
    // Only the middle sample of each 48-bit pixel is set, and it must come back in the same
    // position.
    TestDib deep(64, 32, 48);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            deep.Samples(x, y)[1] = 40000;
    ASSERT_TRUE(DibScale(deep.Slot(), 32, 16, 2));
    EXPECT_EQ(deep.Samples(10, 10)[1], 40000);
}

TEST(DibGeometryTest, MirrorsAndTheirDepths) {
    TestDib dib(5, 3, 24);
    FillPositions(dib);
    ASSERT_TRUE(DibMirrorLeftRight(dib.Get()));
    // In a width of 5 the first column now shows source column 4.
    EXPECT_EQ(dib.Pixel(0, 1)[0], 4);
    ASSERT_TRUE(DibMirrorTopBottom(dib.Get()));
    // The second mirror works on the first one's result, and the top row now shows source row 2.
    EXPECT_EQ(dib.Pixel(0, 0)[1], 2);
    TestDib grey(5, 3, 12);
    // Deep grey is refused for left to right but accepted for top to bottom below.
    EXPECT_FALSE(DibMirrorLeftRight(grey.Get()));
    grey.Samples(1, 0)[0] = 4000;
    ASSERT_TRUE(DibMirrorTopBottom(grey.Get()));
    EXPECT_EQ(grey.Samples(1, 2)[0], 4000);
    // Thirteen pixels leave three unused bits in the second byte. The first pixel has to land on
    // pixel 12, not on the last bit of that byte.
    TestDib bits1(13, 3, 1);
    DibSetIndex(DibBits(bits1.Get()), 0, 1, 1);  // bottom row, first pixel
    ASSERT_TRUE(DibMirrorLeftRight(bits1.Get()));
    EXPECT_EQ(DibGetIndex(DibBits(bits1.Get()), 12, 1), 1);
    EXPECT_EQ(DibGetIndex(DibBits(bits1.Get()), 0, 1), 0);
}

TEST(DibGeometryTest, CropKeepsInsideRectanglesAndRefusesOthers) {
    TestDib dib(50, 40, 24);
    FillPositions(dib);
    // The rectangle is left, top, right, bottom with both ends included: 19 - 10 + 1 = 10 wide and
    // 24 - 20 + 1 = 5 high.
    ASSERT_TRUE(DibCropReplace(dib.Slot(), {10, 20, 19, 24}));
    ASSERT_EQ(dib.Width(), 10);
    ASSERT_EQ(dib.Height(), 5);
    EXPECT_EQ(dib.Pixel(0, 0)[0], 10);
    EXPECT_EQ(dib.Pixel(0, 0)[1], 20);
    EXPECT_EQ(dib.Pixel(9, 4)[1], 24);
    // Equal ends still hold one pixel. This crop applies to the 10 by 5 result of the one before.
    ASSERT_TRUE(DibCropReplace(dib.Slot(), {3, 3, 3, 3}));
    EXPECT_EQ(dib.Width(), 1);
    EXPECT_EQ(dib.Height(), 1);

    TestDib other(50, 40, 24);
    const std::vector<uint8_t> before = other.Bytes();
    // With both ends included, the largest right edge is 49 and the largest bottom edge 39, so 50
    // and 40 are already outside. The last rectangle ends before it starts.
    for (DibInclusiveRect rect : {DibInclusiveRect{-1, 0, 10, 10},
                                  {0, -1, 10, 10},
                                  {40, 0, 50, 10},
                                  {0, 30, 10, 40},
                                  {10, 10, 9, 20}})
        EXPECT_FALSE(DibCropReplace(other.Slot(), rect));
    EXPECT_EQ(other.Bytes(), before);
    // DibCrop takes a corner and a size instead: 45 + 10 passes the width of 50, while 40 + 10 and
    // 30 + 10 below just touch the borders.
    EXPECT_EQ(DibCrop(other.Get(), 45, 0, 10, 10), nullptr);
    DibBuffer part = DibCrop(other.Get(), 40, 30, 10, 10);
    ASSERT_NE(part, nullptr);
    // The cropped block leaves its image size field at zero, so a reader must work the size out
    // from the row length and height.
    EXPECT_EQ(DibHeader(part.get())->biSizeImage, 0u);
}

TEST(DibGeometryTest, EveryQuarterTurnOfPicturesLargerThanATileMovesEachPixel) {
    // Neither side is a round number, and rows are padded before and after a quarter turn at both
    // depths: 131 bytes take 132, 70 take 72.
    constexpr int kWidth = 131;
    constexpr int kHeight = 70;
    struct Turn {
        bool (*turn)(uint8_t**);
        int degrees;
    };
    for (const Turn t : {Turn{DibRotate90, 90}, Turn{DibRotate180, 180}, Turn{DibRotate270, 270}})
        for (int bits : {8, 24}) {
            TestDib dib(kWidth, kHeight, bits);
            uint8_t* bytes = DibBits(dib.Get());
            const size_t stride = DibStride(dib.Header());
            // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern so that
            // a block moved to the wrong place is noticed.
            for (size_t i = 0; i < stride * kHeight; ++i)
                bytes[i] = uint8_t(i * 7 + i / 251);
            TestDib original(kWidth, kHeight, bits);
            std::memcpy(original.Get(), dib.Get(), DibBlockSize(dib.Header()));
            ASSERT_TRUE(t.turn(dib.Slot()));
            const bool swapped = t.degrees != 180;
            ASSERT_EQ(dib.Width(), swapped ? kHeight : kWidth);
            const int bytesPerPixel = bits / 8;
            for (int y = 0; y < dib.Height(); ++y)
                for (int x = 0; x < dib.Width(); ++x) {
                    // The displayed source pixel shown at displayed (x, y).
                    const int sx = t.degrees == 90 ? y : t.degrees == 180 ? kWidth - 1 - x : kWidth - 1 - y;
                    // For the displayed corner (0, 0) the source is (0, 69) after 90 degrees,
                    // (130, 69) after 180 and (130, 0) after 270.
                    const int sy = t.degrees == 90 ? kHeight - 1 - x : t.degrees == 180 ? kHeight - 1 - y : x;
                    ASSERT_EQ(std::memcmp(dib.Pixel(x, y), original.Pixel(sx, sy), size_t(bytesPerPixel)), 0)
                        << t.degrees << " " << bits << " " << x << "," << y;
                }
        }
}

// A small picture at three angles, and (bilinear) one whose rotation is large enough to be worked in bands of
// rows from all over it.
TEST(DibGeometryTest, RotatedColourPicturesEqualThePlainSamplerAtEveryPixel) {
    struct Case {
        int width, height;
        std::vector<float> angles;
        std::vector<int> qualities;
    };
    // The large picture is tried with one angle and bilinear sampling only; the small one goes
    // through both samplers at each angle.
    for (const Case& test : {Case{37, 23, {30.0f, 200.0f, -17.0f}, {0, 1}}, Case{1100, 700, {30.0f}, {0}}})
        for (float angle : test.angles)
            for (int quality : test.qualities) {
                const int kWidth = test.width, kHeight = test.height;
                TestDib dib(kWidth, kHeight, 24);
                uint8_t* bytes = DibBits(dib.Get());
                for (size_t i = 0; i < DibStride(dib.Header()) * kHeight; ++i)
                    bytes[i] = uint8_t(i * 13 + i / 97);
                TestDib original(kWidth, kHeight, 24);
                std::memcpy(original.Get(), dib.Get(), DibBlockSize(dib.Header()));
                ASSERT_TRUE(DibRotate(dib.Slot(), angle, quality));
                // The plain sampler over the rotation's places, one pixel at a time.
                const float radians = float(angle / 180.0 * 3.141592653589793);
                // The angle is narrowed to float before the sine and cosine are taken. The
                // comparison is exact, so a different rounding here could move a place slightly
                // and change a byte.
                const float c = std::cos(radians), s = std::sin(radians);
                const dibsampling::DirectPixels<uint8_t, 3, false> px{
                    {DibBits(original.Get()), DibStride(original.Header()), kWidth, kHeight}, 255.0f};
                const int nw = dib.Width(), nh = dib.Height();
                for (int y = 0; y < nh; ++y) {
                    // Rows are walked as stored, in the result and in the source alike, so no flip
                    // is needed between them.
                    const uint8_t* row = DibBits(dib.Get()) + size_t(y) * DibStride(dib.Header());
                    for (int x = 0; x < nw; ++x) {
                        // Offsets are measured from the whole-number centre of the result, with sU
                        // growing as y falls. At x = nw / 2 and y = nh / 2 both are zero and the
                        // place is the source centre, (18, 11) for 37 by 23.
                        const float sS = float(x - nw / 2), sU = float(nh / 2 - y);
                        const float sx = c * sS + s * sU + float(kWidth / 2);
                        const float sy = float(kHeight / 2) - (c * sU - s * sS);
                        // The casts cut towards zero, so a place at -0.5 becomes 0 and is still
                        // sampled, not left white.
                        const int tx = int(sx), ty = int(sy);
                        uint8_t expected[3] = {255, 255, 255};
                        if (tx >= 0 && ty >= 0 && tx < kWidth && ty < kHeight) {
                            float value[3];
                            if (quality)
                                dibsampling::SampleBicubic(px, sx, sy, value);
                            else
                                dibsampling::SampleBilinear(px, sx, sy, value);
                            px.Put(expected, 0, value);
                        }
                        // Exact comparison, stopping at the first pixel that differs.
                        ASSERT_EQ(std::memcmp(row + size_t(x) * 3, expected, 3), 0)
                            << angle << " quality " << quality << " at " << x << "," << y;
                    }
                }
            }
}
