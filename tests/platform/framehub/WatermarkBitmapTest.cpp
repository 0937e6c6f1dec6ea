// Turning BMP files into watermark bitmaps: alpha from the transparency or the key colour, and the
// refusal of files the engine cannot draw, truncated and corrupted ones included.
#include "platform/framehub/WatermarkBitmap.h"

#include "platform/framehub/FramehubOverlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

void PutLe(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP of width x height at `bits` per pixel, bottom-up, every pixel (b, g, r) but the top-left one
// (the first pixel of the last row), which gets `topLeft`.
std::vector<uint8_t> MakeBmp(int width, int height, int bits, const uint8_t bgr[3],
                             const uint8_t topLeft[3]) {
    const int bytesPerPixel = bits / 8;
    const size_t stride = (size_t(width) * bytesPerPixel + 3) & ~size_t{3};
    std::vector<uint8_t> file(54 + stride * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe(file, 2, static_cast<uint32_t>(file.size()), 4);
    PutLe(file, 10, 54, 4);
    PutLe(file, 14, 40, 4);
    PutLe(file, 18, static_cast<uint32_t>(width), 4);
    PutLe(file, 22, static_cast<uint32_t>(height), 4);
    PutLe(file, 26, 1, 2);
    PutLe(file, 28, static_cast<uint32_t>(bits), 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = file.data() + 54 + stride * y + x * bytesPerPixel;
            const uint8_t* colour = (y == height - 1 && x == 0) ? topLeft : bgr;
            std::memcpy(p, colour, std::min(bytesPerPixel, 3));
            if (bytesPerPixel == 4) p[3] = 200;
        }
    return file;
}

const uint8_t kPixel[3] = {50, 100, 200};  // blue, green, red: (200, 100, 50) in RGB
const uint8_t kWhite[3] = {255, 255, 255};

TEST(WatermarkBitmap, TransparencyGivesAlphaAndPremultipliedColours) {
    struct Case {
        int transparency, alpha;
        uint8_t blue, green, red;
    };
    for (const Case c : {Case{50, 128, 25, 50, 100}, Case{99, 3, 0, 1, 2}, Case{1, 253, 49, 99, 198}}) {
        std::vector<uint8_t> block;
        ASSERT_EQ(WatermarkFromBmp(MakeBmp(3, 2, 24, kPixel, kPixel), c.transparency, &block),
                  WatermarkLoad::Ok);
        ASSERT_EQ(block.size(), 40u + 3 * 2 * 4);
        EXPECT_EQ(block[14], 32);
        const uint8_t* p = block.data() + 40 + 4;
        EXPECT_EQ(p[3], c.alpha) << c.transparency;
        EXPECT_EQ(p[0], c.blue) << c.transparency;
        EXPECT_EQ(p[1], c.green) << c.transparency;
        EXPECT_EQ(p[2], c.red) << c.transparency;
    }
}

TEST(WatermarkBitmap, TransparencyZeroKeysOutTheTopLeftColour) {
    std::vector<uint8_t> block;
    ASSERT_EQ(WatermarkFromBmp(MakeBmp(2, 2, 24, kPixel, kWhite), 0, &block), WatermarkLoad::Ok);
    const uint8_t* topLeft = block.data() + 40 + 2 * 4;
    EXPECT_EQ(topLeft[3], 0);
    EXPECT_EQ(topLeft[0] | topLeft[1] | topLeft[2], 0);
    EXPECT_EQ(block[40 + 3], 255);
    EXPECT_EQ(block[40 + 2], 200);
    // A 32-bit file keeps its own alpha.
    ASSERT_EQ(WatermarkFromBmp(MakeBmp(2, 2, 32, kPixel, kWhite), 50, &block), WatermarkLoad::Ok);
    EXPECT_EQ(block[40 + 3], 200);
}

TEST(WatermarkBitmap, FilesTheEngineCannotDrawAreRefused) {
    const std::vector<uint8_t> good = MakeBmp(4, 3, 24, kPixel, kPixel);
    std::vector<uint8_t> block;
    EXPECT_EQ(WatermarkFromBmp(MakeBmp(4, 3, 8, kPixel, kPixel), 50, &block), WatermarkLoad::NotTrueColour);
    auto changed = [&](size_t at, uint32_t v, int bytes) {
        std::vector<uint8_t> f = good;
        PutLe(f, at, v, bytes);
        return f;
    };
    for (const auto& bad :
         {changed(22, static_cast<uint32_t>(-3), 4), changed(22, 0, 4), changed(18, 0, 4), changed(46, 16, 4),
          changed(10, 60, 4), changed(14, 108, 4), changed(30, 1, 4), changed(6, 1, 2), changed(0, 'X', 1)}) {
        block.clear();
        EXPECT_EQ(WatermarkFromBmp(bad, 50, &block), WatermarkLoad::Unreadable);
        EXPECT_TRUE(block.empty());
    }
    // Every truncation is refused; random corruption never reads past the file.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_EQ(WatermarkFromBmp(std::vector<uint8_t>(good.begin(), good.begin() + size), 50, &block),
                  WatermarkLoad::Unreadable)
            << size;
    std::mt19937 random(18);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> f = good;
        f[random() % 54] = static_cast<uint8_t>(random());
        WatermarkFromBmp(f, static_cast<int>(random() % 100), &block);
    }
}

// The engine only keys its watermark by the handle, so a stand-in address serves as one.
FramehubHandle WaterTestHandle() {
    static int slot = 0;
    return reinterpret_cast<FramehubHandle>(&slot);
}

TEST(WatermarkOverlay, BitmapBlendsAtTheVideosTopLeftScaledWithThePicture) {
    std::vector<uint8_t> block;
    ASSERT_EQ(WatermarkFromBmp(MakeBmp(4, 2, 24, kPixel, kPixel), 50, &block), WatermarkLoad::Ok);
    const WatermarkSource source{nullptr, block.data()};
    ASSERT_EQ(framehub_set_water(WaterTestHandle(), &source, 8, 4, 0.0), 0);
    // The picture is drawn at twice the video size: the 4 x 2 mark covers 8 x 4 pixels.
    std::vector<unsigned char> rgb(16 * 8 * 3, 0);
    framehub_blend_water(WaterTestHandle(), rgb.data(), 16, 8);
    EXPECT_EQ(rgb[0], 100);
    EXPECT_EQ(rgb[1], 50);
    EXPECT_EQ(rgb[2], 25);
    EXPECT_EQ(rgb[(3 * 16 + 7) * 3], 100);
    EXPECT_EQ(rgb[(4 * 16 + 8) * 3], 0);
    const WatermarkSource none{nullptr, nullptr};
    ASSERT_EQ(framehub_set_water(WaterTestHandle(), &none, 8, 4, 0.0), 0);
    EXPECT_FALSE(framehub_has_water(WaterTestHandle()));
}

TEST(WatermarkOverlay, DrawingsAreDrawnAsLinesAndDwgIsRefused) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string dxf = folder + "/watermark-test.dxf", dwg = folder + "/watermark-test.dwg";
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n2\n11\n7\n21\n2\n0\nENDSEC\n0\nEOF\n";
    std::ofstream(dwg) << "AC1018";
    const std::u16string dxfName(dxf.begin(), dxf.end()), dwgName(dwg.begin(), dwg.end());
    WatermarkSource source{dwgName.c_str(), nullptr};
    EXPECT_EQ(framehub_set_water(WaterTestHandle(), &source, 8, 4, 0.0), static_cast<int32_t>(0x80070057));
    EXPECT_FALSE(framehub_has_water(WaterTestHandle()));
    source.drawing = dxfName.c_str();
    ASSERT_EQ(framehub_set_water(WaterTestHandle(), &source, 8, 4, 0.0), 0);
    std::vector<unsigned char> rgb(8 * 4 * 3, 0);
    framehub_blend_water(WaterTestHandle(), rgb.data(), 8, 4);
    for (int x = 0; x < 8; ++x)
        EXPECT_GT(rgb[(2 * 8 + x) * 3] + rgb[(2 * 8 + x) * 3 + 2], 0) << x;
    EXPECT_EQ(rgb[0] + rgb[2], 0);
    framehub_forget_water(WaterTestHandle());
    EXPECT_FALSE(framehub_has_water(WaterTestHandle()));
}

// The user's moves and turns: offsets come back packed (x low, y high, negatives included), a zero step
// only reads, the bitmap turns about its centre, and a released handle forgets where its mark was.
TEST(WatermarkOverlay, MovesAndTurnsAboutItsCentreAndZeroStepsOnlyRead) {
    std::vector<uint8_t> block;
    ASSERT_EQ(WatermarkFromBmp(MakeBmp(4, 2, 24, kPixel, kPixel), 50, &block), WatermarkLoad::Ok);
    const WatermarkSource source{nullptr, block.data()};
    FramehubHandle handle = WaterTestHandle();
    ASSERT_EQ(framehub_set_water(handle, &source, 8, 4, 0.0), 0);
    EXPECT_TRUE(framehub_water_can(handle));
    EXPECT_FALSE(framehub_water_can(nullptr));
    auto redAt = [&](int x, int y) {
        std::vector<unsigned char> rgb(8 * 4 * 3, 0);
        framehub_blend_water(handle, rgb.data(), 8, 4);
        return int(rgb[(y * 8 + x) * 3]);
    };

    EXPECT_EQ(framehub_water_move(handle, 3, 1), (int64_t{1} << 32) | 3);
    EXPECT_EQ(framehub_water_move(handle, 0, 0), (int64_t{1} << 32) | 3);
    EXPECT_EQ(redAt(3, 1), 100);
    EXPECT_EQ(redAt(6, 2), 100);
    EXPECT_EQ(redAt(2, 1), 0);
    EXPECT_EQ(redAt(3, 0), 0);
    const int64_t packed = framehub_water_move(handle, -5, -2);
    EXPECT_EQ(static_cast<int32_t>(packed & 0xFFFFFFFF), -2);
    EXPECT_EQ(static_cast<int32_t>(packed >> 32), -1);
    EXPECT_EQ(redAt(1, 0), 100);
    EXPECT_EQ(redAt(2, 0), 0);
    EXPECT_EQ(redAt(0, 1), 0);
    EXPECT_EQ(framehub_water_move(handle, 2, 1), 0);

    // A quarter turn stands the 4 x 2 mark on end about its centre (2, 1).
    EXPECT_EQ(framehub_water_rotate(handle, 90000), 90000);
    EXPECT_EQ(framehub_water_rotate(handle, 0), 90000);
    EXPECT_EQ(redAt(2, 2), 100);
    EXPECT_EQ(redAt(0, 1), 0);
    EXPECT_EQ(framehub_water_rotate(handle, 300000), 30000);
    EXPECT_EQ(framehub_water_rotate(handle, -30000), 0);
    EXPECT_EQ(redAt(0, 1), 100);

    // A new watermark keeps the place; a released handle forgets it.
    framehub_water_move(handle, 1, 1);
    ASSERT_EQ(framehub_set_water(handle, &source, 8, 4, 0.0), 0);
    EXPECT_EQ(framehub_water_move(handle, 0, 0), (int64_t{1} << 32) | 1);
    framehub_forget_water(handle);
    EXPECT_FALSE(framehub_water_can(handle));
    EXPECT_EQ(framehub_water_move(handle, 0, 0), 0);
    framehub_forget_water(handle);
}

}  // namespace
