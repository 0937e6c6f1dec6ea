// Grid line positions (automatic, calibrated, divided) and lines burnt into every image layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/picfile/DibLayout.h"
#include "view/geometry/GridGeometry.h"

namespace {

// Checks where grid lines fall and how they are burnt into the stored pixels. GridEvery builds the
// expected positions for an even grid: multiples of the step, without 0 and without the limit
// itself. AutoGridOffsets and DivisionPositions only compute positions, while BurnGridLine writes
// a line into a DIB, which GridTestImage supplies with all samples zero so that every changed byte
// shows.
std::vector<int> GridEvery(int step, int below) {
    std::vector<int> v;
    for (int x = step; x < below; x += step)
        v.push_back(x);
    return v;
}

DibBuffer GridTestImage(int width, int height, int bits) {
    BitmapInfoHeader h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = uint16_t(bits);
    const size_t palette = bits == 8 ? 256 * 4 : 0;
    const size_t size = 40 + palette + DibStride(h) * size_t(height);
    DibBuffer dib(static_cast<uint8_t*>(std::calloc(1, size)));
    // Set after the size is worked out, since the palette is already counted there. The palette
    // entries stay zero.
    h.biClrUsed = bits == 8 ? 256 : 0;
    std::memcpy(dib.get(), &h, sizeof h);
    return dib;
}

}  // namespace

TEST(GridGeometry, AutomaticGridFollowsZoomAndCalibration) {
    // 100 % at 96 DPI: every 100 image pixels, none at 0; 25 %: every 500 image pixels (125 on screen).
    EXPECT_EQ(AutoGridOffsets(1000, {1, 1}, 0, 0, 96), GridEvery(100, 1000));
    EXPECT_EQ(AutoGridOffsets(1000, {1, 4}, 0, 0, 96), GridEvery(125, 1000));
    // 1e6 pixels per metre in µm: a line every 100 µm, 100 screen pixels.
    EXPECT_EQ(AutoGridOffsets(1000, {1, 1}, 1e6, 1e6, 96), GridEvery(100, 1000));
    // A resolution or scale that gives no finite step falls back to the pixel grid.
    const double inf = std::numeric_limits<double>::infinity();
    for (double resolution : {inf, std::nan(""), 1e-300})
        EXPECT_EQ(AutoGridOffsets(1000, {1, 1}, resolution, 1e6, 96), GridEvery(100, 1000)) << resolution;
    // The fallback must apply to the scale as well as to the resolution, so each is made infinite
    // in turn with the other left valid.
    EXPECT_EQ(AutoGridOffsets(1000, {1, 1}, 1e6, inf, 96), GridEvery(100, 1000));
    EXPECT_TRUE(AutoGridOffsets(0, {1, 1}, 0, 0, 96).empty());
}

TEST(GridGeometry, DivisionSpacingBelowTwoGivesNothing) {
    EXPECT_EQ(DivisionPositions(25, 100), (std::vector<int>{25, 50, 75}));
    // Halves round up, and the limit applies before rounding: 7.5 is below 8 and becomes 8, while
    // in the line above 100 is not below 100 and is left out.
    EXPECT_EQ(DivisionPositions(2.5, 8), (std::vector<int>{3, 5, 8}));
    for (double spacing :
         {0.0, 1.0, 1.99, -5.0, 40000.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(DivisionPositions(spacing, 100).empty()) << spacing;
}

TEST(GridGeometry, LinesBurnIntoEveryLayoutWithinTheBlock) {
    const uint32_t red = 0x0000FF;
    struct Case {
        int bits;
        size_t bytes;
        std::vector<uint8_t> pixel;  // the burnt pixel as stored
    };
    // Red has a grey value of 76 (0.299 * 255). With 16 bits it is stored as 76 * 256, with 12
    // bits as 76 * 16 = 1216, low byte first: 192, 4. Colour pixels are stored blue, green, red.
    for (const Case& c : {Case{24, 3, {0, 0, 255}}, Case{32, 4, {0, 0, 255, 0}}, Case{8, 1, {76}},
                          Case{16, 2, {0, 76}}, Case{12, 2, {192, 4}}, Case{48, 6, {0, 0, 0, 0, 0, 255}}}) {
        DibBuffer dib = GridTestImage(7, 5, c.bits);
        const BitmapInfoHeader& h = *DibHeader(dib.get());
        const size_t stride = DibStride(h);
        ASSERT_TRUE(BurnGridLine(dib.get(), 2, true, red)) << c.bits;
        // Row 1 counted from the top is stored row 3.
        ASSERT_TRUE(BurnGridLine(dib.get(), 1, false, red)) << c.bits;
        // Position 0 is refused like those outside, so valid columns run from 1 to 6. The pixel
        // check below also proves that refused calls wrote nothing.
        for (int position : {0, -3, 7})
            EXPECT_FALSE(BurnGridLine(dib.get(), position, true, red)) << c.bits << " " << position;
        EXPECT_FALSE(BurnGridLine(dib.get(), 5, false, red)) << c.bits;
        const uint8_t* pixels = DibPixels(dib.get());
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool burnt = x == 2 || y == 3;
                const uint8_t* p = pixels + size_t(y) * stride + size_t(x) * c.bytes;
                EXPECT_EQ(std::vector<uint8_t>(p, p + c.bytes),
                          burnt ? c.pixel : std::vector<uint8_t>(c.bytes, 0))
                    << c.bits << " at " << x << "," << y;
            }
    }
}
